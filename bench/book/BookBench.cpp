// QuilletBook over large data.db files, on the real frame and views:
//   1. start to first paint: document (opens data.db), frame, list view with its first query
//      (the year's summary over 100,000 expenses), shown and painted once;
//   2. RefreshList in detail mode over a year of 30,000 expenses;
//   3. the chart of the year over 100,000 expenses: "지출그래프" picked on the list until the chart
//      has been painted once;
//   4. RefreshList in detail mode over the same 100,000 expenses, categorised, with a category
//      filter and a search (a text of three characters through the search index, one of two by a
//      scan).
// The expenses all fall in the year the book shows at start-up, so every query meets all of them.
// The program runs without trace lines unless QUILLET_TRACE asks for them, and so do the figures;
// the list's refresh is measured once more with its trace lines formatted (into a sink that
// discards them, so that the terminal's speed does not enter the figure).
//
//   QT_QPA_PLATFORM=offscreen build/bin/book_bench      (QUILLET_BENCH_DIR: where data.db goes)

#include "book/BookClock.h"
#include "book/BookFonts.h"
#include "book/CMainFrame.h"
#include "book/CQuilletChartView.h"
#include "book/CQuilletDoc.h"
#include "book/CQuilletView.h"
#include "book/ExpenseListModel.h"
#include "book/ListRowRoutines.h"
#include "book/MenuTable.h"
#include "book/SpendingChartWidget.h"
#include "book/QtMessagePrompter.h"
#include "platform/DebugOutput.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/DatabaseSchema.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QTemporaryDir>
#include <QTableView>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kYear = 2010;
constexpr int kStartExpenses = 100'000;
constexpr int kRefreshExpenses = 30'000;
constexpr int kRuns = 10;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time this process spent since start, in milliseconds.
double processorMillisecondsSince(std::clock_t start)
{
    return 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
}

// Fills a new data.db (the delivered schema) with expenses spread over the year, in one
// transaction; the store's own insert commits each expense and would take minutes here.
bool makeDataDb(const QString& file, int count)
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
                       " values (?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    const char* shops[] = {"스타벅스강남점", "이마트", "GS25", "교보문고", "김밥천국", "주유소", "롯데백화점"};
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
        const QDate day = QDate(kYear, 1, 1).addDays(int(random() % 365));
        const QTime time(int(random() % 24), int(random() % 60), int(random() % 60));
        const QByteArray when = (day.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("HH:mm:ss"))).toUtf8();
        const bool cancellation = random() % 20 == 0;
        const int amount = int(1000 + random() % 99000) * (cancellation ? -1 : 1);
        const char* shop = shops[random() % std::size(shops)];
        const QByteArray message = QStringLiteral("[KB카드]홍길동님 %1 %2 %3원 사용")
                                       .arg(day.toString(QStringLiteral("MM/dd")), QString::fromUtf8(shop))
                                       .arg(amount)
                                       .toUtf8();
        sqlite3_bind_text(insert, 1, when.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, int(random() % 20));
        sqlite3_bind_int(insert, 3, cancellation ? 1 : 0);
        sqlite3_bind_int(insert, 4, amount);
        sqlite3_bind_text(insert, 5, message.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, shop, -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const bool committed = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return committed;
}

// Notes the first paint of a widget.
class PaintWatcher : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Document, frame and list view built, shown and painted once; milliseconds.
double startToFirstPaint(const QString& file)
{
    const Clock::time_point start = Clock::now();
    QtMessagePrompter prompter;
    CQuilletDoc document(toUtf16(file.toStdString()));
    CMainFrame frame(document, prompter);
    PaintWatcher watcher;
    frame.ListView()->installEventFilter(&watcher);
    frame.show();
    // The paint runs inside processEvents; it has finished when processEvents returns.
    while (!watcher.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double elapsed = millisecondsSince(start);
    frame.ListView()->removeEventFilter(&watcher);
    return elapsed;
}

// "지출그래프" picked on the list, until the chart has been painted once; milliseconds. The chart is
// closed again afterwards.
double chartToFirstPaint(CMainFrame& frame, double* cpuMs = nullptr)
{
    const std::clock_t cpuStart = std::clock();
    const Clock::time_point start = Clock::now();
    frame.RouteCommand(kCommandOpenChart);
    auto* view = qobject_cast<CQuilletChartView*>(frame.ActiveView());
    if (!view)
        return -1;
    PaintWatcher watcher;
    view->Chart()->viewport()->installEventFilter(&watcher);
    while (!watcher.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double elapsed = millisecondsSince(start);
    if (cpuMs)
        *cpuMs = processorMillisecondsSince(cpuStart);
    view->Chart()->viewport()->removeEventFilter(&watcher);
    frame.RouteCommand(kCommandCloseChart);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return elapsed;
}

struct Figures {
    double median;
    double best;
};

Figures summarize(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front()};
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const Clock::time_point processStart = Clock::now();
    QApplication application(argc, argv);
    QApplication::setFont(formFont());
    const double applicationMs = millisecondsSince(processStart);
    pinBookClock(QDateTime(QDate(kYear, 6, 30), QTime(12, 0)));

    QTemporaryDir temporary;
    const QString folder = qEnvironmentVariableIsEmpty("QUILLET_BENCH_DIR")
                               ? temporary.path()
                               : qEnvironmentVariable("QUILLET_BENCH_DIR");
    const QString startFile = QDir(folder).filePath(QStringLiteral("start-100k.db"));
    const QString refreshFile = QDir(folder).filePath(QStringLiteral("refresh-30k.db"));
    QFile::remove(startFile);
    QFile::remove(refreshFile);
    if (!makeDataDb(startFile, kStartExpenses) || !makeDataDb(refreshFile, kRefreshExpenses))
        return 1;

    std::printf("QuilletBook benchmark (platform %s, %d runs each; median / best)\n",
                qPrintable(QGuiApplication::platformName()), kRuns);

    // 1. Start to first paint. The first run also loads the fonts and the style.
    const double coldMs = startToFirstPaint(startFile);
    std::vector<double> starts;
    for (int run = 0; run < kRuns; ++run)
        starts.push_back(startToFirstPaint(startFile));
    const Figures start = summarize(starts);
    std::printf("start to first paint, %d expenses in the year (target < 300 ms):\n", kStartExpenses);
    std::printf("  first in the process  %8.1f ms  (+ %.1f ms for QApplication)\n", coldMs, applicationMs);
    std::printf("  again                 %8.1f ms / %.1f ms\n", start.median, start.best);

    // 2. RefreshList in detail mode.
    QtMessagePrompter prompter;
    CQuilletDoc document(toUtf16(refreshFile.toStdString()));
    CMainFrame frame(document, prompter);
    frame.show();
    QCoreApplication::processEvents();
    frame.findChild<QCheckBox*>(QStringLiteral("summaryCheck"))->setChecked(false);
    std::vector<double> refreshes;
    std::vector<double> refreshesPainted;
    std::vector<double> refreshesCpu;
    for (int run = 0; run < kRuns; ++run) {
        const Clock::time_point begin = Clock::now();
        const std::clock_t cpuBegin = std::clock();
        frame.ListView()->RefreshList();
        refreshes.push_back(millisecondsSince(begin));
        refreshesCpu.push_back(processorMillisecondsSince(cpuBegin));
        frame.repaint();
        refreshesPainted.push_back(millisecondsSince(begin));
    }
    // The same with the trace lines a user turns on with QUILLET_TRACE.
    std::vector<double> tracedRefreshes;
    const DebugSink programSink = setDebugSink([](std::u16string_view) {});
    for (int run = 0; run < kRuns; ++run) {
        const Clock::time_point begin = Clock::now();
        frame.ListView()->RefreshList();
        tracedRefreshes.push_back(millisecondsSince(begin));
    }
    setDebugSink(programSink);
    // The part of it that is the store's query alone, the rows handed to a routine doing nothing.
    std::vector<double> queries;
    ExpenseQuery wholeYear{};
    copyText(wholeYear.fromDate, u"2010-01-01");
    copyText(wholeYear.toDate, u"2010-12-31");
    wholeYear.cardType = -1;
    for (int run = 0; run < kRuns; ++run) {
        const Clock::time_point begin = Clock::now();
        document.GetExpenseDetailList(wholeYear, [](const ExpenseRecord&) {});
        queries.push_back(millisecondsSince(begin));
    }
    // The list's own query (with the categories), the rows handed to a routine doing nothing.
    std::vector<double> listQueries;
    const ExpenseFilter listFilter = frame.ListView()->CurrentFilter();
    for (int run = 0; run < kRuns; ++run) {
        const Clock::time_point begin = Clock::now();
        document.ListExpenses(listFilter, [](const ListedExpense&) {});
        listQueries.push_back(millisecondsSince(begin));
    }
    // The query and the rows made of it, into a list no view shows.
    std::vector<double> listFills;
    for (int run = 0; run < kRuns; ++run) {
        ExpenseListModel scratch;
        std::int64_t total = 0;
        const Clock::time_point begin = Clock::now();
        scratch.beginRebuild();
        document.ListExpenses(listFilter, listedRowRoutine(scratch, total, QDate(kYear, 6, 30), {}));
        scratch.endRebuild();
        listFills.push_back(millisecondsSince(begin));
    }
    const int rows = frame.findChild<QTableView*>(QStringLiteral("expenseList"))->model()->rowCount();
    const Figures refresh = summarize(refreshes);
    const Figures painted = summarize(refreshesPainted);
    std::printf("RefreshList in detail mode, %d rows listed (target < 50 ms):\n", rows);
    std::printf("  RefreshList           %8.1f ms / %.1f ms\n", refresh.median, refresh.best);
    std::printf("  and the repaint       %8.1f ms / %.1f ms\n", painted.median, painted.best);
    const Figures refreshCpu = summarize(refreshesCpu);
    std::printf("  processor time        %8.1f ms / %.1f ms\n", refreshCpu.median, refreshCpu.best);
    const Figures query = summarize(queries);
    const Figures traced = summarize(tracedRefreshes);
    std::printf("  with trace lines      %8.1f ms / %.1f ms\n", traced.median, traced.best);
    const Figures listQuery = summarize(listQueries);
    std::printf("  of which the list's query alone  %.1f ms / %.1f ms\n", listQuery.median, listQuery.best);
    const Figures listFill = summarize(listFills);
    std::printf("  the query and the rows made      %.1f ms / %.1f ms\n", listFill.median, listFill.best);
    std::printf("  (the 2010 detail statement alone %.1f ms / %.1f ms)\n", query.median, query.best);

    // 3. The chart of the year over the 100,000 expenses of the first figure.
    CQuilletDoc chartDocument(toUtf16(startFile.toStdString()));
    CMainFrame chartFrame(chartDocument, prompter);
    chartFrame.show();
    QCoreApplication::processEvents();
    const double coldChartMs = chartToFirstPaint(chartFrame);
    // The processor time as well: on a machine busy with other work it stays near what a quiet
    // machine takes, while the time on the clock does not.
    std::vector<double> charts;
    std::vector<double> chartsCpu;
    for (int run = 0; run < kRuns; ++run) {
        double cpuMs = 0;
        charts.push_back(chartToFirstPaint(chartFrame, &cpuMs));
        chartsCpu.push_back(cpuMs);
    }
    std::vector<double> summaries;
    std::vector<double> summariesCpu;
    for (int run = 0; run < kRuns; ++run) {
        const std::clock_t cpuStart = std::clock();
        const Clock::time_point begin = Clock::now();
        chartDocument.getExpenseSummaryList(wholeYear, [](ExpenseSummaryRow) {});
        summaries.push_back(millisecondsSince(begin));
        summariesCpu.push_back(processorMillisecondsSince(cpuStart));
    }
    const Figures chart = summarize(charts);
    const Figures chartCpu = summarize(chartsCpu);
    const Figures summary = summarize(summaries);
    const Figures summaryCpu = summarize(summariesCpu);
    std::printf("chart of the year to first paint, %d expenses (target < 150 ms):\n", kStartExpenses);
    std::printf("  first in the process  %8.1f ms\n", coldChartMs);
    std::printf("  again                 %8.1f ms / %.1f ms\n", chart.median, chart.best);
    std::printf("  processor time        %8.1f ms / %.1f ms\n", chartCpu.median, chartCpu.best);
    std::printf("  of which the summary query alone %.1f ms / %.1f ms (processor %.1f ms / %.1f ms)\n",
                summary.median, summary.best, summaryCpu.median, summaryCpu.best);

    // 4. The list with a category filter and a search over the 100,000 expenses, categorised
    // first as the rules view's "규칙 다시 적용" would (the file was filled without the store).
    const CategoryEdit categorised = chartDocument.ReapplyRules();
    chartFrame.findChild<QCheckBox*>(QStringLiteral("summaryCheck"))->setChecked(false);
    chartFrame.ListView()->RefreshList();
    auto* categoryFilter = chartFrame.findChild<QComboBox*>(QStringLiteral("categoryFilter"));
    auto* search = chartFrame.findChild<QLineEdit*>(QStringLiteral("searchEdit"));
    categoryFilter->setCurrentIndex(categoryFilter->findText(QStringLiteral("카페·간식")));
    std::printf("RefreshList with the category filter 카페·간식 and a search, %d expenses (%d categorised; target < 100 ms):\n",
                kStartExpenses, categorised.changed);
    for (const QString& text : {QStringLiteral("강남점"), QStringLiteral("강남")}) {
        search->setText(text);
        std::vector<double> searches;
        for (int run = 0; run < kRuns; ++run) {
            const Clock::time_point begin = Clock::now();
            chartFrame.ListView()->RefreshList();
            searches.push_back(millisecondsSince(begin));
        }
        const Figures searched = summarize(searches);
        std::printf("  \"%s\" %s  %8.1f ms / %.1f ms, %d rows listed\n", qPrintable(text),
                    text.size() >= 3 ? "(search index)" : "(scan)        ", searched.median, searched.best,
                    chartFrame.findChild<QTableView*>(QStringLiteral("expenseList"))->model()->rowCount());
    }
    return 0;
}
