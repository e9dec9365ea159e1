#include "tools/JournalExport.h"

#include "parser/CardTypes.h"
#include "platform/TextConvert.h"
#include "store/SpendingSeries.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace {

struct Words {
    std::string_view korean;
    std::string_view english;
};

// The default categories in English, for beancount's account names.
constexpr Words kCategoryWords[] = {
    {"식비", "Food"},           {"카페·간식", "Cafe"},         {"편의점·마트", "Groceries"},
    {"배달", "Delivery"},       {"교통", "Transport"},         {"주유·차량", "Car"},
    {"쇼핑", "Shopping"},       {"온라인쇼핑", "OnlineShopping"}, {"의료·건강", "Health"},
    {"문화·여가", "Leisure"},   {"여행·숙박", "Travel"},       {"통신", "Telecom"},
    {"공과금·관리비", "Utilities"}, {"보험", "Insurance"},     {"교육", "Education"},
    {"구독", "Subscriptions"},  {"경조사·선물", "Gifts"},      {"기타", "Other"},
    {"미분류", "Uncategorized"},
};

// The issuers and banks by the word their names begin with.
constexpr Words kIssuerWords[] = {
    {"삼성", "Samsung"}, {"현대", "Hyundai"}, {"신한", "Shinhan"}, {"롯데", "Lotte"},   {"씨티", "Citi"},
    {"우리", "Woori"},   {"농협", "NH"},      {"전북", "Jeonbuk"}, {"하나", "Hana"},    {"기업", "IBK"},
    {"동양", "Tongyang"}, {"토스", "Toss"}, {"카카오", "Kakao"}, {"케이", "Kbank"},
};

// The bank account a check card draws on, by card row; a card not listed is a credit card.
const std::map<std::int32_t, std::string_view>& checkCardBanks()
{
    static const std::map<std::int32_t, std::string_view> banks = {
        {kCardNhBcCheck, "농협은행"},    {kCardNhCheck, "농협은행"},
        {kCardJeonbukBank, "전북은행"},  {kCardShinhanBcCheck, "신한은행"},
        {kCardShinhanCheck, "신한은행"}, {kCardWooriBcCheck, "우리은행"},
        {kCardWooriCheck, "우리은행"},   {kCardHanaBcCheck, "하나은행"},
        {kCardHanaCheck, "하나은행"},    {kCardIbkBcCheck, "IBK기업은행"},
        {kCardTongyangCmaCheck, "동양CMA"}, {kCardKbCheck, "KB국민은행"},
        {kCardTossBankCheck, "토스뱅크"}, {kCardKakaoBankCheck, "카카오뱅크"},
        {kCardKbankCheck, "케이뱅크"},
    };
    return banks;
}

bool startsCapitalOrDigit(std::string_view text)
{
    return !text.empty() && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'));
}

// One part of an account name as hledger takes it: no separator, no comment mark, no tab or run
// of spaces (which would end the name), never empty.
std::string hledgerPart(std::string_view name)
{
    std::string part;
    for (const char c : name) {
        const char kept = (c == ':' || c == ';' || c == '\t' || c == '\n' || c == '\r') ? '-' : c;
        if (kept == ' ' && (part.empty() || part.back() == ' '))
            continue;
        part += kept;
    }
    while (!part.empty() && part.back() == ' ')
        part.pop_back();
    return part.empty() ? "-" : part;
}

// One part as beancount takes it: Latin letters, digits, "-" and any non-ASCII letter; whatever
// else becomes "-". The caller puts an English word in front when it does not begin right.
std::string beancountPart(std::string_view name)
{
    std::string part;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = byte >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-';
        part += kept ? c : '-';
    }
    return part;
}

std::string beancountLed(std::string_view word, std::string_view name)
{
    const std::string part = beancountPart(name);
    if (startsCapitalOrDigit(part))
        return part;
    return std::string(word) + "-" + part;
}

std::string_view issuerWord(std::string_view name)
{
    for (const Words& words : kIssuerWords)
        if (name.starts_with(words.korean))
            return words.english;
    return "Card";
}

std::string cardLabel(std::int32_t cardType, const std::string& userName)
{
    if (!userName.empty())
        return userName;
    const std::u16string_view name = cardTypeName(cardType);
    return name.empty() ? "Card" + std::to_string(cardType) : toUtf8(name);
}

// A text on one line of the journal: no line break, no control character.
std::string oneLine(std::string_view text)
{
    std::string line;
    for (const char c : text)
        line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c;
    return line;
}

// The shop as hledger's description, read back whole as the payee. hledger reads a "*" or "!" at
// its start as the transaction's status and a "(...)" there as its code ("(주)이마트" would be code
// 주, payee 이마트): an empty code before such a shop ends both. A ";" would start a comment and
// the first "|" would cut the payee from a note; neither can be escaped, so they are written as
// "," and the full-width "｜".
std::string hledgerDescription(std::string_view shop)
{
    std::string description;
    for (const char c : oneLine(shop)) {
        if (c == ';')
            description += ',';
        else if (c == '|')
            description += "｜";
        else
            description += c;
    }
    // hledger skips the spaces before them too.
    const std::size_t first = description.find_first_not_of(' ');
    if (first != std::string::npos && std::string_view("(*!").find(description[first]) != std::string_view::npos)
        return "() " + description;
    return description;
}

std::string beancountString(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : oneLine(text)) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string padded(const std::string& account, std::size_t width)
{
    // Two spaces at least between an account and its amount: one would join them into a name.
    const std::size_t length = toUtf16(account).size();
    return account + std::string(length + 2 > width ? 2 : width - length, ' ');
}

bool hasValidDate(const JournalExpense& expense)
{
    return expense.time.size() >= 10 && parseDay(toUtf16(std::string_view(expense.time).substr(0, 10))).has_value();
}

std::string timeOfDay(const JournalExpense& expense)
{
    return expense.time.size() >= 19 ? expense.time.substr(11, 8) : std::string();
}

} // namespace

std::string cardAccount(JournalFormat format, std::int32_t cardType, const std::string& cardName)
{
    const auto bank = checkCardBanks().find(cardType);
    const bool check = bank != checkCardBanks().end();
    const std::string name = check ? std::string(bank->second) : cardLabel(cardType, cardName);
    const std::string root = check ? "Assets:" : "Liabilities:";
    if (format == JournalFormat::Hledger)
        return root + hledgerPart(name);
    return root + beancountLed(issuerWord(name), name);
}

std::string categoryAccount(JournalFormat format, const std::string& category, const std::string& defaultCategory)
{
    if (format == JournalFormat::Hledger)
        return "Expenses:" + hledgerPart(category);
    std::string_view word = "Category";
    for (const Words& words : kCategoryWords)
        if (words.korean == (defaultCategory.empty() ? category : defaultCategory))
            word = words.english;
    return "Expenses:" + beancountLed(word, category);
}

JournalText writeJournal(JournalFormat format, const std::vector<JournalExpense>& expenses, const std::string& title)
{
    JournalText journal;
    std::vector<const JournalExpense*> dated;
    for (const JournalExpense& expense : expenses) {
        if (hasValidDate(expense))
            dated.push_back(&expense);
        else
            journal.skipped.push_back(expense.id);
    }
    std::stable_sort(dated.begin(), dated.end(), [](const JournalExpense* a, const JournalExpense* b) {
        return a->time != b->time ? a->time < b->time : a->id < b->id;
    });

    std::set<std::string> accounts;
    for (const JournalExpense* expense : dated) {
        accounts.insert(categoryAccount(format, expense->category, expense->defaultCategory));
        accounts.insert(cardAccount(format, expense->cardType, expense->cardName));
    }
    std::size_t width = 0;
    for (const std::string& account : accounts)
        width = std::max(width, toUtf16(account).size() + 2);

    std::string& text = journal.text;
    const bool hledger = format == JournalFormat::Hledger;
    text += "; " + oneLine(title) + "\n";
    if (!hledger)
        text += "option \"operating_currency\" \"KRW\"\n";
    text += "\n";
    // Every account is declared, so that a strict check knows them all.
    const std::string opened = dated.empty() ? std::string() : dated.front()->time.substr(0, 10);
    for (const std::string& account : accounts)
        text += hledger ? "account " + account + "\n" : opened + " open " + account + " KRW\n";
    if (!accounts.empty())
        text += "\n";

    for (const JournalExpense* expense : dated) {
        const std::string date = expense->time.substr(0, 10);
        const std::string shop = expense->shop.empty() ? std::string("(가맹점 없음)") : expense->shop;
        const std::string kind = expense->cancellation ? "승인취소" : "승인";
        const std::string category = categoryAccount(format, expense->category, expense->defaultCategory);
        const std::string card = cardAccount(format, expense->cardType, expense->cardName);
        const std::string amount = std::to_string(expense->amount) + " KRW";
        const std::string reverse = std::to_string(-expense->amount) + " KRW";
        if (hledger) {
            text += date + " " + hledgerDescription(shop) + "  ; time:" + timeOfDay(*expense) + ", quillet-id:" +
                    std::to_string(expense->id) + ", type:" + kind + "\n";
        } else {
            text += date + " * " + beancountString(shop) + " " + beancountString(cardLabel(expense->cardType, expense->cardName) + " " + kind) +
                    "\n";
            text += "  time: " + beancountString(timeOfDay(*expense)) + "\n";
            text += "  quillet-id: " + beancountString(std::to_string(expense->id)) + "\n";
        }
        text += "    " + padded(category, width) + amount + "\n";
        text += "    " + padded(card, width) + reverse + "\n\n";
    }
    return journal;
}
