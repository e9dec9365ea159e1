// book_calls: the expense book's calls on data.db and the phone store, without its windows, as a
// process of its own for the load runs. Until the stop file appears it repeats what a user of the
// book does: refresh the list (detail list and monthly summary of every card), open the import
// (walk the phone store, parse, count each accepted payment), and apply the payments offered
// whose day is before the given one (insert, and once more when the insert failed), all through
// the book's own import (import/PastPayments.h).
//
//   book_calls DATA_DB DEVICE_ROOT IMPORT_BEFORE(YYYY-MM-DD) STOP_FILE
//
// Prints one line of figures at the end; exits 1 when any statement failed.

#include "import/PastPayments.h"
#include "msgstore/DeviceTable.h"
#include "platform/DebugOutput.h"
#include "platform/DevicePath.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/ExpenseDAO.h"
#include "store/StoreRecords.h"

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

ExpenseQuery everything()
{
    ExpenseQuery query{};
    copyText(query.fromDate, u"1900-01-01");
    copyText(query.toDate, u"2999-12-31");
    query.cardType = -1;
    return query;
}

// The payments the book's import view offers: those data.db does not hold yet.
std::vector<PastPayment> listPastMessages(ExpenseDAO& store)
{
    ConfigurationRecord configuration = kDefaultConfiguration;
    store.getConfiguration(configuration);
    const DeviceModel* model = deviceModelAt(configuration.deviceType);
    std::vector<PastPayment> offered;
    if (!model)
        return offered;
    std::vector<PastPayment> payments;
    // As the book does: the stored option chooses the card-text formats at every import.
    const MessageFormats formats = formatsOfOption(store.getTodaysFormats());
    listPastPayments(model->volumePath, CardSmsParser(), formats, storedChecksOf(store), payments);
    for (const PastPayment& payment : payments)
        if (payment.state == StoredState::NotStored)
            offered.push_back(payment);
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
    Figures figures;
    std::string firstError;
    setDebugSink([&figures, &firstError](std::u16string_view text) {
        if (!text.starts_with(u"[[ERROR:"))
            return;
        ++figures.storeErrors;
        if (text.find(u"locked") != std::u16string_view::npos || text.find(u"busy") != std::u16string_view::npos)
            ++figures.lockErrors;
        if (firstError.empty())
            firstError = toUtf8(text);
    });
    setDeviceRoot(toUtf16(argv[2]));

    ExpenseDAO store(toUtf16(argv[1]));
    if (!store.open()) {
        std::fprintf(stderr, "book_calls: cannot open %s\n", argv[1]);
        return 1;
    }
    const ExpenseQuery all = everything();
    const ExpenseRowCallback countRow = [&figures](const ExpenseRecord&) { ++figures.listedRows; };
    const ExpenseSummaryCallback countGroup = [&figures](const ExpenseSummaryRow&) { ++figures.listedRows; };
    const ExpenseInserter insert = [&store](const ExpenseRecord& record, const MessageOrigin& origin) {
        return store.addExpense(record, origin, AlreadyStoredRule::MessageOrDuplicateKey);
    };
    bool last = false;
    while (!last) {
        // One more round after the stop file appears, so that the run ends with a whole round.
        last = std::filesystem::exists(stopFile);
        store.getExpenseDetailList(all, countRow);
        store.getExpenseSummaryList(all, countGroup);
        ++figures.refreshes;

        const std::vector<PastPayment> offered = listPastMessages(store);
        ++figures.imports;
        figures.offered += static_cast<long>(offered.size());
        for (const PastPayment& payment : offered) {
            const ExpenseRecord& record = payment.record;
            if (textOf(record.expenseTime).substr(0, 10) >= std::u16string_view(importBefore))
                continue;
            const ApplyResult applied = applyPastPayment(record, payment.origin, insert);
            if (applied == ApplyResult::StoredOnRetry || applied == ApplyResult::Failed)
                ++figures.retries;
            ++figures.imported;
        }
    }
    store.close();
    setDebugSink({});
    std::printf("refreshes=%ld imports=%ld listed_rows=%ld offered=%ld imported=%ld retries=%ld store_errors=%ld "
                "lock_errors=%ld%s%s\n",
                figures.refreshes, figures.imports, figures.listedRows, figures.offered, figures.imported,
                figures.retries, figures.storeErrors, figures.lockErrors, firstError.empty() ? "" : " first_error=",
                firstError.c_str());
    return figures.storeErrors == 0 ? 0 : 1;
}
