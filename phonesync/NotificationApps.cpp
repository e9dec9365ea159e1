/*
 * Turns the user's list of card apps into a map from app name to sender number. notificationAppsOf
 * cuts the setting at commas and line breaks and takes one entry at a time: an entry with '='
 * brings its own number, one without is looked up in the fixed table through knownSenderOfApp. An
 * entry that yields no number goes into both `refused` and `problems`, so the two vectors stay
 * parallel, and reading goes on with the next entry.
 */
#include "phonesync/NotificationApps.h"

#include <algorithm>
#include <string_view>

namespace {

struct KnownApp {
    std::string_view name;
    std::string_view sender;
};

// The card issuers' apps by the names Android shows, with the number the issuer's approval texts
// come from (the recognizer's sender families).
constexpr KnownApp kKnownApps[] = {
    {"KB Pay", "1588-1688"},      {"KB국민카드", "1588-1688"}, {"신한 SOL페이", "1544-7200"},
    {"신한카드", "1544-7200"},    {"현대카드", "1577-6200"},   {"삼성카드", "1588-8700"},
    {"디지로카", "1588-8100"},    {"롯데카드", "1588-8100"},   {"하나Pay", "1800-1111"},
    {"하나카드", "1800-1111"},    {"우리WON카드", "1588-9955"}, {"우리카드", "1588-9955"},
    {"NH pay", "1644-4000"},      {"NH농협카드", "1644-4000"}, {"페이북", "1588-4000"},
    {"BC카드", "1588-4000"},      {"씨티카드", "1566-1000"},   {"JB카드", "1588-4477"},
    // The internet banks' and the pay apps' apps: their card payments, read under the card they name.
    {"토스", "1599-4905"},        {"토스뱅크", "1661-7654"},   {"카카오뱅크", "1599-3333"},
    {"케이뱅크", "1522-1000"},    {"카카오페이", "1644-7405"}, {"네이버페이", "1588-3819"},
    {"NAVER", "1588-3819"},
};

std::string trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Three digits are the least accepted, so that "APP=-" or "APP=+1" is refused although its
// characters are all allowed ones.
bool isPhoneNumber(std::string_view number)
{
    const auto digits = std::count_if(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits >= 3 && std::all_of(number.begin(), number.end(), [](char c) {
               return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == ' ';
           });
}

} // namespace

std::string knownSenderOfApp(const std::string& appName)
{
    for (const KnownApp& app : kKnownApps)
        if (app.name == appName)
            return std::string(app.sender);
    return {};
}

NotificationApps notificationAppsOf(const std::string& setting)
{
    NotificationApps apps;
    std::string_view rest = setting;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of(",\n");
        const std::string entry = trimmed(rest.substr(0, end));
        // Without a further separator `end` is npos and the rest becomes empty, which ends the
        // loop; otherwise the separator itself is stepped over.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (entry.empty())
            continue;
        const std::size_t equals = entry.find('=');
        // The first '=' divides the entry: "A=B=15" has the name "A" and the number "B=15", which
        // isPhoneNumber refuses. Without '=' the length is npos and the name is the whole entry.
        const std::string name = trimmed(std::string_view(entry).substr(0, equals));
        if (equals != std::string::npos) {
            const std::string number = trimmed(std::string_view(entry).substr(equals + 1));
            if (name.empty() || !isPhoneNumber(number)) {
                apps.refused.push_back(entry);
                apps.problems.push_back("\"" + entry + "\": write an app as NAME=NUMBER, the number in digits");
            } else {
                // An app listed twice keeps the number of its last accepted entry.
                apps.senderOfApp[name] = number;
            }
            continue;
        }
        const std::string sender = knownSenderOfApp(name);
        if (sender.empty()) {
            apps.refused.push_back(entry);
            apps.problems.push_back("\"" + name + "\": not a card app this program knows; write it as " + name +
                                    "=NUMBER with the number its card texts come from");
        } else {
            apps.senderOfApp[name] = sender;
        }
    }
    return apps;
}
