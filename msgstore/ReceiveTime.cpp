#include "msgstore/ReceiveTime.h"

#include "platform/DebugTrace.h"
#include "platform/FileTime.h"
#include "platform/FixedText.h"

namespace {

constexpr std::size_t kTimeLength = 19; // YYYY/MM/DD HH:MM:SS

} // namespace

std::u16string expenseTimeText(const CalendarTime& time)
{
    const TraceArg fields[] = {traceArg(time.year), traceArg(time.month),  traceArg(time.day),
                               traceArg(time.hour), traceArg(time.minute), traceArg(time.second)};
    std::u16string text;
    formatTrace(u"%04d-%02d-%02d %02d:%02d:%02d", fields, std::size(fields), text);
    return text;
}

std::optional<CalendarTime> storeTimeOf(std::u16string_view text)
{
    if (text.size() != kTimeLength)
        return std::nullopt;
    // Digits where the form has digits, its separators in their places.
    constexpr std::u16string_view kForm = u"9999/99/99 99:99:99";
    for (std::size_t i = 0; i < kTimeLength; ++i) {
        const bool digit = text[i] >= u'0' && text[i] <= u'9';
        if (kForm[i] == u'9' ? !digit : text[i] != kForm[i])
            return std::nullopt;
    }
    auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i)
            value = value * 10 + (text[i] - u'0');
        return value;
    };
    const CalendarTime time{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    // A real day and time: no 2010/02/30, no 25:00.
    std::uint64_t fileTime = 0;
    if (!calendarToFileTime(time, fileTime))
        return std::nullopt;
    return time;
}

std::optional<std::u16string> expenseTimeOfMessage(const StoredMessage& message)
{
    const std::optional<CalendarTime> time = storeTimeOf(textOf(message.messageTime));
    if (!time)
        return std::nullopt;
    return expenseTimeText(*time);
}

std::u16string expenseTimeNow() { return expenseTimeText(localCalendarNow()); }
