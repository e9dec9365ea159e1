// book_calls: the expense book's calls on data.db and the phone store, without its windows, as a
// process of its own for the load runs. Until the stop file appears it repeats what a user of the
// book does: refresh the list (detail list and monthly summary of every card), open the import
// (walk the phone store, parse, count each accepted payment), and apply the payments offered
// whose day is before the given one (insert, count, insert again when the count finds nothing).
//
//   book_calls DATA_DB DEVICE_ROOT IMPORT_BEFORE(YYYY-MM-DD) STOP_FILE
//
// Prints one line of figures at the end; exits 1 when any statement failed.

#include "msgstore/DeviceTable.h"
#include "msgstore/MessageStore.h"
#include "parser/CardSmsParser.h"
#include "platform/DebugOutput.h"
#include "platform/DevicePath.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/ExpenseDAO.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Figures {
    long refreshes = 0;
    long imports = 0;
    long listedRows = 0;
    long offered = 0;
    long imported = 0;
    long retries = 0;
    long storeErrors = 0; // error blocks of the store
    long lockErrors = 0;  // of which the file was locked or busy
};

Figures g_figures;
std::string g_firstError;

void countRow(ExpenseRecord) { ++g_figures.listedRows; }
void countGroup(ExpenseSummaryRow) { ++g_figures.listedRows; }

ExpenseQuery everything()
{
    ExpenseQuery query{};
    copyText(query.fromDate, u"1900-01-01");
    copyText(query.toDate, u"2999-12-31");
    query.cardType = -1;
    return query;
}

// The import's duplicate rule: stored when an expense of the same day, card, amount and shop is.
int storedCount(ExpenseDAO& store, const ExpenseRecord& record)
{
    ExpenseQuery query{};
    const std::u16string_view day = textOf(record.expenseTime).substr(0, 10);
    copyText(query.fromDate, day);
    copyText(query.toDate, day);
    query.cardType = record.cardType;
    query.amount = record.amount;
    copyText(query.storeName, textOf(record.storeName));
    return store.getExpenseDetailListCount(query);
}

std::vector<ExpenseRecord> listPastMessages(ExpenseDAO& store)
{
    ConfigurationRecord configuration{0, 1};
    store.getConfiguration(configuration);
    const DeviceModel* model = deviceModelAt(configuration.deviceType);
    std::vector<ExpenseRecord> offered;
    if (!model)
        return offered;
    const CardSmsParser parser;
    StartDB(nullptr, model->volumePath);
    OpenRecordSet();
    StoredMessage message{};
    while (ReadRecord(&message)) {
        ExpenseRecord record{};
        if (parser.parseMessage(message, record) != 1)
            continue;
        std::u16string time(textOf(message.messageTime));
        std::replace(time.begin(), time.end(), u'/', u'-');
        copyText(record.expenseTime, time);
        if (storedCount(store, record) < 1)
            offered.push_back(record);
    }
    CloseRecordSet();
    StopDB();
    return offered;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: book_calls DATA_DB DEVICE_ROOT IMPORT_BEFORE STOP_FILE\n");
        return 2;
    }
    const std::u16string importBefore = toUtf16(argv[3]);
    const std::filesystem::path stopFile = argv[4];
    setDebugSink([](std::u16string_view text) {
        if (!text.starts_with(u"[[ERROR:"))
            return;
        ++g_figures.storeErrors;
        if (text.find(u"locked") != std::u16string_view::npos || text.find(u"busy") != std::u16string_view::npos)
            ++g_figures.lockErrors;
        if (g_firstError.empty())
            g_firstError = toUtf8(text);
    });
    setDeviceRoot(toUtf16(argv[2]));

    ExpenseDAO store(toUtf16(argv[1]));
    if (!store.open()) {
        std::fprintf(stderr, "book_calls: cannot open %s\n", argv[1]);
        return 1;
    }
    const ExpenseQuery all = everything();
    bool last = false;
    while (!last) {
        // One more round after the stop file appears, so that the run ends with a whole round.
        last = std::filesystem::exists(stopFile);
        store.getExpenseDetailList(all, countRow);
        store.getExpenseSummaryList(all, countGroup);
        ++g_figures.refreshes;

        const std::vector<ExpenseRecord> offered = listPastMessages(store);
        ++g_figures.imports;
        g_figures.offered += static_cast<long>(offered.size());
        for (const ExpenseRecord& record : offered) {
            if (textOf(record.expenseTime).substr(0, 10) >= std::u16string_view(importBefore))
                continue;
            store.addExpense(record);
            if (storedCount(store, record) < 1) {
                ++g_figures.retries;
                store.addExpense(record);
            }
            ++g_figures.imported;
        }
    }
    store.close();
    std::printf("refreshes=%ld imports=%ld listed_rows=%ld offered=%ld imported=%ld retries=%ld store_errors=%ld "
                "lock_errors=%ld%s%s\n",
                g_figures.refreshes, g_figures.imports, g_figures.listedRows, g_figures.offered, g_figures.imported,
                g_figures.retries, g_figures.storeErrors, g_figures.lockErrors, g_firstError.empty() ? "" : " first_error=",
                g_firstError.c_str());
    return g_figures.storeErrors == 0 ? 0 : 1;
}
