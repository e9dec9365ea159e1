// The import of past messages on the real frame and view:
//   1. opening the import view ("지난내용반영": LoadPastMessages) on a phone store of 10,000 card
//      messages against a data.db of 100,000 expenses, of which 5,000 are payments of those
//      messages, so 10,000 messages are parsed and counted and 5,000 are listed;
//   2. applying 1,000 checked rows ("선택내용반영": 1,000 inserts, each with its count, then the
//      list read again).
// Trace lines are formatted as in the
// program; the sink discards them so that the terminal's speed does not enter the figures.
//
//   QT_QPA_PLATFORM=offscreen build/bin/import_bench      (QUILLET_BENCH_DIR: where the files go)

#include "book/BookClock.h"
#include "book/BookFonts.h"
#include "book/CMainFrame.h"
#include "book/CQuilletBatchView.h"
#include "book/CQuilletDoc.h"
#include "book/MenuTable.h"
#include "book/QtMessagePrompter.h"
#include "platform/DebugOutput.h"
#include "platform/DevicePath.h"
#include "platform/FileTime.h"
#include "platform/TextConvert.h"
#include "store/DatabaseSchema.h"
#include "volume/EmbeddedDatabase.h"
#include "volume/PhoneInbox.h"

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMessages = 10'000;
constexpr int kStoredMessages = 5'000; // the messages whose payments data.db already holds
constexpr int kExpenses = 100'000;
constexpr int kAppliedRows = 1'000;
constexpr int kOpenRuns = 5;
constexpr int kApplyRuns = 3;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Payment {
    QString time;   // YYYY-MM-DD HH:MM:SS
    QString shop;
    int amount;
};

// Message i: a KB card payment (card type 4) on a day of 2010, at one of 500 shops.
Payment paymentOf(int i)
{
    const QDate day = QDate(2010, 1, 1).addDays(i % 365);
    const QTime time((i * 7) % 24, (i * 13) % 60, i % 60);
    return {day.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("HH:mm:ss")),
            QStringLiteral("가게%1").arg(i % 500), 1000 + (i * 37) % 90000};
}

// The store is written in one transaction by the platform's inbox writer (what `quillet phone
// deliver --jsonl` uses), which takes a fraction of the time of delivering message by message.
bool makePhoneStore(const QString& volume)
{
    std::vector<IncomingSms> messages;
    for (int i = 0; i < kMessages; ++i) {
        const Payment payment = paymentOf(i);
        const QString body = QStringLiteral("[KB카드]홍길동님 %1 %2 %3 %4원 사용")
                                 .arg(payment.time.mid(5, 5).replace(QLatin1Char('-'), QLatin1Char('/')),
                                      payment.time.mid(11, 5), payment.shop,
                                      QLocale(QLocale::English).toString(payment.amount));
        const QDateTime when = QDateTime::fromString(payment.time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        std::uint64_t received = 0;
        calendarToFileTime(CalendarTime{when.date().year(), when.date().month(), when.date().day(),
                                        when.time().hour(), when.time().minute(), when.time().second()},
                           received);
        messages.push_back({u"15881788", body.toStdU16String(), received});
    }
    const std::string path = volume.toStdString();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    int error = 0;
    InboxWriter inbox;
    if (!createInboxVolume(path, error) || !inbox.open(path, error) || !inbox.deliverAll(messages)) {
        std::fprintf(stderr, "cannot make %s: %s\n", path.c_str(), edbErrorText(error));
        return false;
    }
    return true;
}

// data.db with kExpenses expenses in one transaction: the payments of the first kStoredMessages
// messages, the rest other payments of the same year and shops (other card types).
bool makeDataDb(const QString& file)
{
    std::string error;
    if (!createDatabase(toUtf16(file.toStdString()), error)) {
        std::fprintf(stderr, "cannot make %s: %s\n", qPrintable(file), error.c_str());
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_stmt* insert = nullptr;
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db,
                       "insert into expense (expenseTime,cardType,expenseType,amount,message,storeName)"
                       " values (?,?,0,?,?,?)",
                       -1, &insert, nullptr);
    for (int i = 0; i < kExpenses; ++i) {
        const bool ofAMessage = i < kStoredMessages;
        const Payment payment = paymentOf(i);
        const QByteArray time = payment.time.toUtf8();
        const QByteArray shop = payment.shop.toUtf8();
        const QByteArray message = QStringLiteral("[KB카드] %1 %2원").arg(payment.shop).arg(payment.amount).toUtf8();
        sqlite3_bind_text(insert, 1, time.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, ofAMessage ? 4 : i % 4);
        sqlite3_bind_int(insert, 3, payment.amount);
        sqlite3_bind_text(insert, 4, message.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, shop.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const bool committed = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return committed;
}

struct Figures {
    double median;
    double best;
};

Figures summarize(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front()};
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setFont(formFont());
    setDebugSink([](std::u16string_view) {});
    pinBookClock(QDateTime(QDate(2010, 12, 31), QTime(12, 0)));

    QTemporaryDir temporary;
    const QString folder = qEnvironmentVariableIsEmpty("QUILLET_BENCH_DIR") ? temporary.path()
                                                                           : qEnvironmentVariable("QUILLET_BENCH_DIR");
    const QString dataDb = QDir(folder).filePath(QStringLiteral("import-100k.db"));
    const QString volume = QDir(folder).filePath(QStringLiteral("My Storage/MMS/mms.edb"));
    QFile::remove(dataDb);
    QFile::remove(volume);
    setDeviceRoot(toUtf16(folder.toStdString()));
    if (!makeDataDb(dataDb) || !makePhoneStore(volume))
        return 1;

    QtMessagePrompter prompter;
    CQuilletDoc document(toUtf16(dataDb.toStdString()));
    CMainFrame frame(document, prompter);
    frame.show();
    QCoreApplication::processEvents();

    std::printf("QuilletBook import benchmark (platform %s; median / best)\n",
                qPrintable(QGuiApplication::platformName()));

    // 1. Opening the view: the frame's "지난내용반영", painted once.
    std::vector<double> opens;
    int listed = 0;
    for (int run = 0; run < kOpenRuns; ++run) {
        const Clock::time_point begin = Clock::now();
        frame.RouteCommand(kCommandImport);
        frame.repaint();
        opens.push_back(millisecondsSince(begin));
        const auto* view = qobject_cast<CQuilletBatchView*>(frame.ActiveView());
        listed = view ? view->MessageModel().rowCount() : -1;
        frame.RouteCommand(kCommandCloseImport);
        QCoreApplication::processEvents();
    }
    const Figures open = summarize(opens);
    std::printf("opening the import view, %d messages against %d expenses, %d rows listed (target < 1 s):\n",
                kMessages, kExpenses, listed);
    std::printf("  %8.1f ms / %.1f ms  (%d runs)\n", open.median, open.best, kOpenRuns);

    // 2. Applying 1,000 checked rows (the others unchecked), reload included.
    frame.RouteCommand(kCommandImport);
    auto* view = qobject_cast<CQuilletBatchView*>(frame.ActiveView());
    QTableView* list = view ? view->findChild<QTableView*>(QStringLiteral("messageList")) : nullptr;
    if (!list)
        return 1;
    std::vector<double> applies;
    for (int run = 0; run < kApplyRuns; ++run) {
        frame.RouteCommand(kCommandDeselectAll);
        for (int row = 0; row < kAppliedRows; ++row)
            list->model()->setData(list->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        const int before = view->MessageModel().rowCount();
        const Clock::time_point begin = Clock::now();
        frame.RouteCommand(kCommandImport);
        frame.repaint();
        applies.push_back(millisecondsSince(begin));
        if (view->MessageModel().rowCount() != before - kAppliedRows) {
            std::fprintf(stderr, "applying stored %d rows instead of %d\n", before - view->MessageModel().rowCount(),
                         kAppliedRows);
            return 1;
        }
    }
    const Figures apply = summarize(applies);
    std::printf("applying %d checked rows, the list read again (target < 5 s):\n", kAppliedRows);
    std::printf("  %8.1f ms / %.1f ms  (%d runs)\n", apply.median, apply.best, kApplyRuns);
    return 0;
}
