// Categories in the book through its real widgets over a real data.db: the category in the detail
// and entry forms with the question for the shop's other expenses, the list's category column,
// filter, search and summary by category, the chart stacked by category, and the rules view.

#include "BookTestSupport.h"

#include "book/CQuilletAddView.h"
#include "book/CQuilletChartView.h"
#include "book/CQuilletDetailView.h"
#include "book/CQuilletRulesView.h"
#include "book/CQuilletView.h"
#include "book/CategoryChoice.h"
#include "book/MenuTable.h"
#include "book/SpendingChartWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtCharts/QBarSet>
#include <QtCharts/QStackedBarSeries>
#include <QtTest>

namespace {

const QDateTime kNow(QDate(2010, 3, 5), QTime(9, 0, 0));

// Rows of the detail list, newest first: 0 철물점 (nothing knows it), 1 to 5 shops of the brand
// table, three branches of one shop among them.
const SampleExpense kSpending[] = {
    {"2010-01-05 08:00:00", 4, 4500, "스타벅스 역삼점"}, {"2010-02-05 08:00:00", 14, 5100, "스타벅스 강남점"},
    {"2010-02-10 19:00:00", 4, 56000, "이마트"},        {"2010-02-20 12:00:00", 14, 9000, "김밥천국"},
    {"2010-03-01 08:00:00", 4, 6000, "스타벅스 서초점"}, {"2010-03-02 12:00:00", 4, 30000, "동네철물점"},
};
enum Row { kHardware, kSeocho, kGimbap, kEmart, kGangnam, kYeoksam };

const Prompt kModifyQuestion{QStringLiteral("확인"), QStringLiteral("수정하시겠습니까?")};
const Prompt kModified{kStatusLineCaption, QStringLiteral("수정되었습니다.")};
const Prompt kSaveQuestion{QStringLiteral("확인"), QStringLiteral("새 내용을 저장하시겠습니까?")};
const Prompt kSaved{kStatusLineCaption, QStringLiteral("저장되었습니다.")};

struct CategoryBook {
    CategoryBook()
    {
        ok = dataDb.addSamples(kSpending);
        book = std::make_unique<BookUnderTest>(dataDb);
        // The samples went in as the delivered program stores them, into a file without
        // categories; given them as "규칙 다시 적용" gives them, later stores are categorised too.
        ok = ok && book->document.ReapplyRules().done();
        book->frame.ListView()->RefreshList();
        book->frame.show();
        ok = ok && QTest::qWaitForWindowExposed(&book->frame);
        list = findWidget<QTableView>(book->frame, "expenseList");
    }
    void showDetail() { QTest::mouseClick(findWidget<QCheckBox>(book->frame, "summaryCheck"), Qt::LeftButton); }
    int idOfRow(int row) const { return list->model()->index(row, 4).data().toInt(); }
    QString categoryOf(int id) const
    {
        const std::optional<ExpenseCategory> category = book->document.CategoryOf(id);
        return category ? QString::fromStdU16String(category->name) : QStringLiteral("(failed)");
    }
    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            texts << list->model()->index(row, column).data().toString();
        return texts;
    }
    void pick(const char* comboName, const QString& text)
    {
        auto* combo = findWidget<QComboBox>(*book->frame.ActiveView(), comboName);
        QVERIFY(combo);
        const int index = combo->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    template <class View>
    View* open(int command)
    {
        return runCommand(book->frame, command) ? qobject_cast<View*>(book->frame.ActiveView()) : nullptr;
    }

    TestDataDb dataDb;
    std::unique_ptr<BookUnderTest> book;
    QTableView* list = nullptr;
    bool ok = false;
};

QStringList barLines(const SpendingChartWidget& chart)
{
    QStringList lines;
    for (QBarSet* set : chart.bars()->barSets()) {
        QStringList values;
        for (int i = 0; i < set->count(); ++i)
            values << QString::number(qint64(set->at(i)));
        lines << set->label() + QStringLiteral(": ") + values.join(u' ');
    }
    return lines;
}

} // namespace

class CategoryViewsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clock_ = std::make_unique<PinnedClock>(kNow); }
    void cleanup() { clock_.reset(); }

    void aCorrectedCategoryOffersTheShopsAutomaticExpenses_data();
    void aCorrectedCategoryOffersTheShopsAutomaticExpenses();
    void theEntryStoresAutomaticOrChosenCategories();
    void theListShowsFiltersAndSearchesCategories();
    void theChartStacksByCategory();
    void theRulesViewEditsRulesAndReappliesThemAfterCounting();
    void theRulesViewListsAndForgetsLearnedShops();
    void aRuleMayNameACardTheUserAdded();

private:
    std::unique_ptr<PinnedClock> clock_;
};

void CategoryViewsTest::aCorrectedCategoryOffersTheShopsAutomaticExpenses_data()
{
    QTest::addColumn<bool>("applyToOthers");
    QTest::newRow("yes: the other automatic branch follows") << true;
    QTest::newRow("no: only this expense, the shop still remembered") << false;
}

void CategoryViewsTest::aCorrectedCategoryOffersTheShopsAutomaticExpenses()
{
    QFETCH(bool, applyToOthers);
    CategoryBook fixture;
    QVERIFY(fixture.ok);
    fixture.showDetail();
    const int seocho = fixture.idOfRow(kSeocho);
    const int gangnam = fixture.idOfRow(kGangnam);
    const int yeoksam = fixture.idOfRow(kYeoksam);
    QCOMPARE(fixture.categoryOf(seocho), QStringLiteral("카페·간식"));
    // The user's own choice for one branch, which no later question may change.
    QVERIFY(fixture.book->document.SetCategoryByUser(gangnam, QStringLiteral("기타")).done());

    QTest::mouseClick(fixture.list->viewport(), Qt::LeftButton, {},
                      fixture.list->visualRect(fixture.list->model()->index(kSeocho, 1)).center());
    auto* view = fixture.open<CQuilletDetailView>(kCommandOpenDetail);
    QVERIFY(view);
    auto* categories = findWidget<QComboBox>(*view, "categoryList");
    QCOMPARE(categories->currentText(), QStringLiteral("카페·간식"));
    QVERIFY(categories->toolTip().contains(QStringLiteral("스타벅스")));
    QVERIFY(!view->HasUnsavedInput());
    fixture.pick("categoryList", QStringLiteral("식비"));
    QVERIFY(view->HasUnsavedInput());

    fixture.book->prompter.answerNext(true);
    fixture.book->prompter.answerNext(applyToOthers);
    QVERIFY(runCommand(fixture.book->frame, kCommandModifyExpense));
    QCOMPARE(fixture.book->prompter.prompts,
             std::vector<Prompt>({kModifyQuestion, {QStringLiteral("확인"), sameShopQuestion(1)}, kModified}));
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(fixture.book->frame.ListView()));

    QCOMPARE(fixture.categoryOf(seocho), QStringLiteral("식비"));
    QCOMPARE(fixture.book->document.CategoryOf(seocho)->source, ExpenseCategorySource::User);
    QCOMPARE(fixture.categoryOf(gangnam), QStringLiteral("기타"));
    QCOMPARE(fixture.categoryOf(yeoksam), applyToOthers ? QStringLiteral("식비") : QStringLiteral("카페·간식"));
    // The list shows the new category at once.
    QCOMPARE(fixture.list->model()->index(kSeocho, 5).data().toString(), QStringLiteral("식비"));
    const std::optional<std::vector<LearnedShop>> shops = fixture.book->document.LearnedShops();
    QVERIFY(shops && !shops->empty());
    QCOMPARE(QString::fromStdU16String(shops->front().category), QStringLiteral("식비"));
    QCOMPARE(fixture.book->prompter.unansweredQuestions, 0);
}

void CategoryViewsTest::theEntryStoresAutomaticOrChosenCategories()
{
    CategoryBook fixture;
    QVERIFY(fixture.ok);
    fixture.showDetail();
    auto enter = [&fixture](const QString& shop, const QString& category) {
        auto* view = fixture.open<CQuilletAddView>(kCommandOpenEntry);
        QVERIFY(view);
        auto* categories = findWidget<QComboBox>(*view, "categoryList");
        QCOMPARE(categories->itemText(0), QStringLiteral("자동 분류"));
        QCOMPARE(categories->itemText(categories->count() - 1), QStringLiteral("미분류"));
        typeText(findWidget<QLineEdit>(*view, "storeEdit"), shop);
        typeText(findWidget<QLineEdit>(*view, "amountEdit"), QStringLiteral("4800"));
        fixture.pick("categoryList", category);
        QVERIFY(runCommand(fixture.book->frame, kCommandSaveExpense));
    };

    // "자동 분류": the store answers as for a card message.
    fixture.book->prompter.answerNext(true);
    enter(QStringLiteral("스타벅스"), QStringLiteral("자동 분류"));
    QCOMPARE(fixture.book->prompter.prompts, std::vector<Prompt>({kSaveQuestion, kSaved}));
    int newest = 0;
    for (const StoredExpense& stored : fixture.dataDb.expenses())
        newest = std::max(newest, stored.id);
    QCOMPARE(fixture.categoryOf(newest), QStringLiteral("카페·간식"));
    QCOMPARE(fixture.book->document.CategoryOf(newest)->source, ExpenseCategorySource::BrandTable);

    // A chosen category is the user's, and the shop's automatic expenses are offered it.
    fixture.book->prompter.prompts.clear();
    fixture.book->prompter.answerNext(true);
    fixture.book->prompter.answerNext(false);
    enter(QStringLiteral("스타벅스 역삼점"), QStringLiteral("구독"));
    QCOMPARE(fixture.book->prompter.prompts,
             std::vector<Prompt>({kSaveQuestion, kSaved, {QStringLiteral("확인"), sameShopQuestion(4)}}));
    for (const StoredExpense& stored : fixture.dataDb.expenses())
        newest = std::max(newest, stored.id);
    QCOMPARE(fixture.categoryOf(newest), QStringLiteral("구독"));
    QCOMPARE(fixture.book->document.CategoryOf(newest)->source, ExpenseCategorySource::User);
    QCOMPARE(fixture.categoryOf(fixture.dataDb.expenses().front().id), QStringLiteral("카페·간식"));
    QCOMPARE(fixture.book->prompter.unansweredQuestions, 0);
}

void CategoryViewsTest::theListShowsFiltersAndSearchesCategories()
{
    CategoryBook fixture;
    QVERIFY(fixture.ok);
    fixture.showDetail();
    CQuilletView* view = fixture.book->frame.ListView();
    QCOMPARE(fixture.column(5), QStringList({"미분류", "카페·간식", "식비", "편의점·마트", "카페·간식", "카페·간식"}));
    QVERIFY(!fixture.list->isColumnHidden(5));

    // The category filter beside the card filter.
    auto* filter = findWidget<QComboBox>(fixture.book->frame, "categoryFilter");
    QCOMPARE(filter->itemText(0), QStringLiteral("분류 전체"));
    QCOMPARE(filter->itemText(filter->count() - 1), QStringLiteral("미분류"));
    auto pickFilter = [filter](const QString& text) {
        filter->setCurrentIndex(filter->findText(text));
        emit filter->activated(filter->currentIndex());
    };
    pickFilter(QStringLiteral("카페·간식"));
    QCOMPARE(fixture.column(2), QStringList({"스타벅스 서초점", "스타벅스 강남점", "스타벅스 역삼점"}));
    QCOMPARE(view->TotalText(), QStringLiteral("합계 : 15,600 원"));
    pickFilter(QStringLiteral("미분류"));
    QCOMPARE(fixture.column(2), QStringList({"동네철물점"}));

    // The search, within the range and the filters: Hangul inside a name, short and long texts.
    pickFilter(QStringLiteral("분류 전체"));
    auto* search = findWidget<QLineEdit>(fixture.book->frame, "searchEdit");
    const struct {
        const char* text;
        QStringList shops;
    } searches[] = {
        {"벅스", {"스타벅스 서초점", "스타벅스 강남점", "스타벅스 역삼점"}},
        {"강남점", {"스타벅스 강남점"}},
        {"철물", {"동네철물점"}},
        {"천국", {"김밥천국"}},
        {"없는가게", {"조회결과가 없습니다."}},
    };
    for (const auto& s : searches) {
        search->setText(QString::fromUtf8(s.text));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(s.shops.size() == 1 && s.shops.front().startsWith(u'조') ? fixture.column(1) : fixture.column(2),
                 s.shops);
    }
    // The search follows typing once it pauses, and the card filter still holds.
    search->clear();
    typeText(search, QStringLiteral("스타"));
    QTRY_COMPARE(fixture.column(2), QStringList({"스타벅스 서초점", "스타벅스 강남점", "스타벅스 역삼점"}));
    auto* cards = findWidget<QComboBox>(fixture.book->frame, "cardFilter");
    cards->setCurrentIndex(cards->findText(QStringLiteral("하나BC")));
    emit cards->activated(cards->currentIndex());
    QCOMPARE(fixture.column(1), QStringList({"하나BC"}));

    // The summary by category, beside 요약조회.
    search->clear();
    QTest::keyClick(search, Qt::Key_Return);
    cards->setCurrentIndex(0);
    emit cards->activated(0);
    auto* summaryBy = findWidget<QComboBox>(fixture.book->frame, "summaryBy");
    summaryBy->setCurrentIndex(summaryBy->findText(QStringLiteral("분류별")));
    QTest::mouseClick(findWidget<QCheckBox>(fixture.book->frame, "summaryCheck"), Qt::LeftButton);
    QVERIFY(view->IsSummary());
    QVERIFY(view->IsSummaryByCategory());
    QCOMPARE(fixture.column(0), QStringList({"식비", "카페·간식", "카페·간식", "카페·간식", "편의점·마트", "미분류"}));
    QCOMPARE(fixture.column(3), QStringList({"9,000", "6,000", "5,100", "4,500", "56,000", "30,000"}));
    QCOMPARE(view->TotalText(), QStringLiteral("합계 : 110,600 원"));
}

void CategoryViewsTest::theChartStacksByCategory()
{
    CategoryBook fixture;
    QVERIFY(fixture.ok);
    auto* summaryBy = findWidget<QComboBox>(fixture.book->frame, "summaryBy");
    summaryBy->setCurrentIndex(summaryBy->findText(QStringLiteral("분류별")));
    emit summaryBy->activated(summaryBy->currentIndex());

    // Opened from a summary by category, the chart stacks by category in the list's order.
    auto* view = fixture.open<CQuilletChartView>(kCommandOpenChart);
    QVERIFY(view);
    QVERIFY(view->IsByCategory());
    const QStringList byCategory = barLines(*view->Chart());
    QCOMPARE(byCategory.mid(0, 4), QStringList({"식비: 0 9000 0 0 0 0 0 0 0 0 0 0",
                                                "카페·간식: 4500 5100 6000 0 0 0 0 0 0 0 0 0",
                                                "편의점·마트: 0 56000 0 0 0 0 0 0 0 0 0 0",
                                                "미분류: 0 0 30000 0 0 0 0 0 0 0 0 0"}));
    QList<QRgb> colours;
    for (QBarSet* set : view->Chart()->bars()->barSets()) {
        QVERIFY(!colours.contains(set->color().rgb()));
        colours << set->color().rgb();
    }
    QCOMPARE(view->TotalText(), QStringLiteral("합계 : 110,600 원"));

    const QDir folder(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString file = folder.filePath(QStringLiteral("book-chart-by-category.png"));
    QVERIFY(fixture.book->frame.grab().save(file));
    qInfo("screenshot: %s", qPrintable(file));

    // The menu switches to cards and back; a month picked lists that month with the same filters.
    QVERIFY(runCommand(fixture.book->frame, kCommandChartByCard));
    QCOMPARE(barLines(*view->Chart()).size(), 2);
    QVERIFY(runCommand(fixture.book->frame, kCommandChartByCategory));
    QCOMPARE(barLines(*view->Chart()), byCategory);
    view->ShowMonthInList(1);
    QCOMPARE(fixture.book->frame.ListView()->Total(), 70100);
}

void CategoryViewsTest::theRulesViewEditsRulesAndReappliesThemAfterCounting()
{
    CategoryBook fixture;
    QVERIFY(fixture.ok);
    auto* view = fixture.open<CQuilletRulesView>(kCommandOpenRules);
    QVERIFY(view);
    QCOMPARE(fixture.book->frame.CurrentMenuId(), int(kMenuRules));
    QCOMPARE(view->RuleRows().rowCount(), 0);
    ScriptedPrompter& prompter = fixture.book->prompter;

    // What the form refuses, and what needs a picked rule.
    fixture.pick("shopCondition", QStringLiteral("이름에 포함"));
    QVERIFY(runCommand(fixture.book->frame, kCommandRuleAdd));
    QVERIFY(runCommand(fixture.book->frame, kCommandRuleModify));
    QVERIFY(runCommand(fixture.book->frame, kCommandRuleDelete));
    QCOMPARE(prompter.prompts, std::vector<Prompt>({{QStringLiteral("알림"), QStringLiteral("가맹점을 입력하세요.")},
                                                   {QStringLiteral("알림"), QStringLiteral("규칙을 선택하세요.")},
                                                   {QStringLiteral("알림"), QStringLiteral("규칙을 선택하세요.")}}));
    prompter.prompts.clear();

    // A rule for the shop nothing knew, then the rules applied again after the count.
    typeText(findWidget<QLineEdit>(*view, "shopText"), QStringLiteral("철물"));
    fixture.pick("ruleCategory", QStringLiteral("쇼핑"));
    QVERIFY(runCommand(fixture.book->frame, kCommandRuleAdd));
    QCOMPARE(view->RuleRows().rowCount(), 1);
    QCOMPARE(view->RuleRows().text(0, 0), QStringLiteral("가맹점 포함 '철물'"));
    QCOMPARE(view->RuleRows().text(0, 1), QStringLiteral("쇼핑"));
    prompter.answerNext(true);
    QVERIFY(runCommand(fixture.book->frame, kCommandRulesReapply));
    QVERIFY(runCommand(fixture.book->frame, kCommandRulesReapply));
    QCOMPARE(prompter.prompts,
             std::vector<Prompt>({kSaved,
                                  {QStringLiteral("확인"), QStringLiteral("자동으로 분류된 지출 1건의 분류가 바뀝니다.\r\n다시 적용하시겠습니까?")},
                                  {kStatusLineCaption, QStringLiteral("1건의 분류를 바꾸었습니다.")},
                                  {QStringLiteral("알림"), QStringLiteral("규칙을 다시 적용해도\r\n바뀌는 지출이 없습니다.")}}));
    const int hardware = fixture.dataDb.expenses().back().id;
    QCOMPARE(fixture.categoryOf(hardware), QStringLiteral("쇼핑"));
    QCOMPARE(fixture.book->document.CategoryOf(hardware)->source, ExpenseCategorySource::Rule);

    // Picked, the rule fills the form; changed there, it is stored in its place.
    prompter.prompts.clear();
    view->SelectRule(0);
    QCOMPARE(findWidget<QLineEdit>(*view, "shopText")->text(), QStringLiteral("철물"));
    fixture.pick("ruleCard", QStringLiteral("KB카드"));
    QVERIFY(runCommand(fixture.book->frame, kCommandRuleModify));
    QCOMPARE(view->RuleRows().text(0, 0), QStringLiteral("가맹점 포함 '철물', 카드 KB카드"));

    // Deleting asks, and No keeps it.
    view->SelectRule(0);
    prompter.answerNext(false);
    QVERIFY(runCommand(fixture.book->frame, kCommandRuleDelete));
    QCOMPARE(view->RuleRows().rowCount(), 1);
    prompter.answerNext(true);
    QVERIFY(runCommand(fixture.book->frame, kCommandRuleDelete));
    QCOMPARE(view->RuleRows().rowCount(), 0);
    QCOMPARE(prompter.prompts.back(), Prompt({kStatusLineCaption, QStringLiteral("삭제되었습니다.")}));
    // The expense keeps what the rule gave it until the rules are applied again.
    QCOMPARE(fixture.categoryOf(hardware), QStringLiteral("쇼핑"));
    QCOMPARE(prompter.unansweredQuestions, 0);
}

// A card added for a taught layout is offered after the table's cards, named in the rule and
// picked again when the rule fills the form.
void CategoryViewsTest::aRuleMayNameACardTheUserAdded()
{
    CategoryBook fixture;
    QVERIFY(fixture.ok);
    const std::optional<std::int32_t> added = fixture.dataDb.addUserCard(u"MG체크");
    QVERIFY(added);
    auto* view = fixture.open<CQuilletRulesView>(kCommandOpenRules);
    QVERIFY(view);
    fixture.pick("shopCondition", QStringLiteral("이름에 포함"));
    typeText(findWidget<QLineEdit>(*view, "shopText"), QStringLiteral("철물"));
    fixture.pick("ruleCard", QStringLiteral("MG체크"));
    fixture.pick("ruleCategory", QStringLiteral("쇼핑"));
    QVERIFY(runCommand(fixture.book->frame, kCommandRuleAdd));
    QCOMPARE(view->RuleRows().text(0, 0), QStringLiteral("가맹점 포함 '철물', 카드 MG체크"));

    QVERIFY(runCommand(fixture.book->frame, kCommandCloseRules));
    view = fixture.open<CQuilletRulesView>(kCommandOpenRules);
    QVERIFY(view);
    view->SelectRule(0);
    QCOMPARE(findWidget<QComboBox>(*view, "ruleCard")->currentText(), QStringLiteral("MG체크"));
}

void CategoryViewsTest::theRulesViewListsAndForgetsLearnedShops()
{
    CategoryBook fixture;
    QVERIFY(fixture.ok);
    const int emart = fixture.dataDb.expenses().at(2).id;
    QVERIFY(fixture.book->document.SetCategoryByUser(emart, QStringLiteral("쇼핑")).done());
    auto* view = fixture.open<CQuilletRulesView>(kCommandOpenRules);
    QVERIFY(view);
    QCOMPARE(view->ShopRows().rowCount(), 1);
    QCOMPARE(view->ShopRows().text(0, 0), QStringLiteral("이마트"));
    QCOMPARE(view->ShopRows().text(0, 1), QStringLiteral("쇼핑"));

    const QDir folder(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    typeText(findWidget<QLineEdit>(*view, "shopText"), QStringLiteral("철물"));
    fixture.pick("shopCondition", QStringLiteral("이름에 포함"));
    fixture.pick("ruleCategory", QStringLiteral("쇼핑"));
    QVERIFY(runCommand(fixture.book->frame, kCommandRuleAdd));
    const QString file = folder.filePath(QStringLiteral("book-rules-view.png"));
    QVERIFY(fixture.book->frame.grab().save(file));
    qInfo("screenshot: %s", qPrintable(file));

    // A learned shop picked fills the form as a rule for that shop; forgetting it asks first.
    ScriptedPrompter& prompter = fixture.book->prompter;
    prompter.prompts.clear();
    QVERIFY(runCommand(fixture.book->frame, kCommandShopForget));
    view->SelectShop(0);
    QCOMPARE(findWidget<QComboBox>(*view, "shopCondition")->currentText(), QStringLiteral("이름이 같음"));
    QCOMPARE(findWidget<QLineEdit>(*view, "shopText")->text(), QStringLiteral("이마트"));
    prompter.answerNext(true);
    QVERIFY(runCommand(fixture.book->frame, kCommandShopForget));
    QCOMPARE(prompter.prompts,
             std::vector<Prompt>({{QStringLiteral("알림"), QStringLiteral("가맹점을 선택하세요.")},
                                  {QStringLiteral("확인"),
                                   QStringLiteral("'이마트'을(를) 잊으시겠습니까?\r\n이 가맹점 지출의 분류는 그대로 남습니다.")},
                                  {kStatusLineCaption, QStringLiteral("삭제되었습니다.")}}));
    QCOMPARE(view->ShopRows().rowCount(), 0);
    QCOMPARE(fixture.categoryOf(emart), QStringLiteral("쇼핑"));

    // Closed, the list shows the categories the view changed.
    QVERIFY(runCommand(fixture.book->frame, kCommandCloseRules));
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(fixture.book->frame.ListView()));
}

QTEST_MAIN(CategoryViewsTest)
#include "CategoryViewsTest.moc"
