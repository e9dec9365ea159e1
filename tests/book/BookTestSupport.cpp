/*
 * Gives the book tests a real data.db, scripted answers to prompts and simulated typing.
 * TestDataDb creates the file and keeps one store open on it for adding expenses and cards; its
 * checks and its triggers use short-lived SQLite connections of their own, so they see what has
 * been committed to the file rather than what the store reports. ScriptedPrompter records each
 * prompt and takes the yes/no answers from a queue in order.
 */
#include "BookTestSupport.h"

#include "book/QtText.h"
#include "platform/FixedText.h"
#include "store/DatabaseSchema.h"
#include "store/UserCards.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QTest>
#include <sqlite3.h>

TestDataDb::TestDataDb()
{
    // data.db as the programs are delivered with it: the store's own schema.
    std::string error;
    if (!createDatabase(path(), error)) {
        qWarning("cannot make data.db: %s", error.c_str());
        // store_ stays null after a failed creation, which is why the destructor, add() and
        // addUserCard() test it before use.
        return;
    }
    store_ = std::make_unique<ExpenseDAO>(path());
    ready_ = store_->open();
}

TestDataDb::~TestDataDb()
{
    if (store_)
        store_->close();
}

std::u16string TestDataDb::path() const
{
    return std::u16string(utf16Of(QDir(folder()).filePath(QStringLiteral("data.db"))));
}

bool TestDataDb::add(const QString& expenseTime, int cardType, int amount, const QString& storeName,
                     int expenseType, const QString& message)
{
    ExpenseRecord record{};
    copyText(record.expenseTime, utf16Of(expenseTime));
    record.cardType = cardType;
    record.expenseType = expenseType;
    record.amount = amount;
    copyText(record.storeName, utf16Of(storeName));
    copyText(record.message, utf16Of(message));
    return store_ && store_->addExpense(record);
}

std::optional<std::int32_t> TestDataDb::addUserCard(std::u16string_view name)
{
    return store_ ? UserCards(*store_).cardTypeFor(name) : std::nullopt;
}

namespace {

// Each row holds time, card type, amount and shop. They run from the newest to the oldest, three
// in March, four in February and three in January, so the order of insertion is the reverse of the
// order of time.
const SampleExpense kPictureExpenseRows[] = {
    {"2010-03-02 12:41:07", 4, 8500, "김밥천국"},   {"2010-03-02 08:05:12", 14, 4100, "스타벅스강남점"},
    {"2010-03-01 19:30:00", 4, 56000, "이마트"},     {"2010-02-27 13:10:00", 18, 12000, "교보문고"},
    {"2010-02-20 18:45:00", 14, -4100, "스타벅스"},  {"2010-02-14 20:00:00", 7, 132000, "롯데백화점"},
    {"2010-02-03 09:00:00", 4, 1250, "버스"},        {"2010-01-28 12:00:00", 0, 9900, "GS25"},
    {"2010-01-15 21:30:00", 4, 1234567, "하이마트"}, {"2010-01-02 10:00:00", 14, 30000, "주유소"},
};

} // namespace

const std::span<const SampleExpense> kPictureExpenses = kPictureExpenseRows;

bool TestDataDb::addSamples(std::span<const SampleExpense> samples)
{
    for (const SampleExpense& e : samples) {
        // The sign of the amount chooses the expense type: 8500 is stored with type 0, -4100 with
        // type 1, and the minus sign appears in the message too. The first failure stops the loop,
        // and the samples added before it stay.
        if (!add(e.time, e.cardType, e.amount, e.shop, e.amount < 0 ? 1 : 0,
                 QStringLiteral("[KB카드]홍길동님 %1원 사용\n%2").arg(e.amount).arg(e.shop)))
            return false;
    }
    return true;
}

std::vector<StoredExpense> TestDataDb::expenses() const
{
    std::vector<StoredExpense> rows;
    sqlite3* db = nullptr;
    const QByteArray file = QDir(folder()).filePath(QStringLiteral("data.db")).toUtf8();
    // The list comes back empty when the file cannot be opened or the query cannot be prepared,
    // just as for an empty table; expenseCount() tells these cases apart.
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db,
                               "select id,expenseTime,cardType,expenseType,amount,message,storeName "
                               "from expense order by id",
                               -1, &statement, nullptr)
            == SQLITE_OK) {
            // SQLite's text pointer is valid only until the next step, so fromUtf8 copies the
            // bytes while the row is current.
            auto text = [&](int column) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
            };
            while (sqlite3_step(statement) == SQLITE_ROW)
                rows.push_back({sqlite3_column_int(statement, 0), text(1), sqlite3_column_int(statement, 2),
                                sqlite3_column_int(statement, 3), sqlite3_column_int(statement, 4), text(5),
                                text(6)});
        }
        // Finalizing a null statement does nothing, so this also serves a failed prepare. The
        // connection is closed even after a failed open, because SQLite usually hands out a handle
        // then as well.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

bool TestDataDb::refuseWrites()
{
    // Triggers belong to the database file, so they also stop writes made through the store's own
    // connection. They guard the expense table alone; writes to other tables still work.
    return execute(
        "create trigger refuse_insert before insert on expense begin select raise(abort, 'refused'); end;"
        "create trigger refuse_update before update on expense begin select raise(abort, 'refused'); end;"
        "create trigger refuse_delete before delete on expense begin select raise(abort, 'refused'); end;");
}

bool TestDataDb::refuseInsertsAfterTheFirst()
{
    // The first insert after this call leaves a row in inserted_once, and each later insert finds
    // it and is refused. Expenses added earlier do not count. If the first insert is rolled back,
    // its mark goes with it and the next insert is the first again. Updates and deletes stay
    // possible.
    return execute(
        "create table inserted_once(x);"
        "create trigger remember_insert after insert on expense begin insert into inserted_once values (1); end;"
        "create trigger refuse_insert before insert on expense when exists (select 1 from inserted_once)"
        " begin select raise(abort, 'refused'); end;");
}

bool TestDataDb::execute(const char* sql)
{
    sqlite3* db = nullptr;
    const QByteArray file = QDir(folder()).filePath(QStringLiteral("data.db")).toUtf8();
    // sqlite3_exec runs the statements one after another and stops at the first error; those
    // already done stay in force.
    const bool done = sqlite3_open(file.constData(), &db) == SQLITE_OK
                      && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

int TestDataDb::expenseCount() const
{
    sqlite3* db = nullptr;
    // -1 remains when the count could not be read, so a failure differs from an empty table, which
    // gives 0.
    int count = -1;
    const QByteArray file = QDir(folder()).filePath(QStringLiteral("data.db")).toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "select count(*) from expense", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

bool ScriptedPrompter::askYesNo(const QString& text) { return answer(kQuestionCaption, text); }

// The default button is not recorded, so this leaves the same entry as askYesNo().
bool ScriptedPrompter::askYesNoDefaultNo(const QString& text) { return answer(kQuestionCaption, text); }

bool ScriptedPrompter::askYesNoAsNotice(const QString& text) { return answer(kNoticeCaption, text); }

bool ScriptedPrompter::answer(const QString& caption, const QString& text)
{
    // The prompt is recorded before an answer is looked for, so a question the script did not
    // foresee appears in the list too.
    prompts.push_back({caption, text});
    if (answers_.empty()) {
        // A question beyond the script is answered No and counted. With one scripted yes and two
        // questions, the first gets true, the second false, and unansweredQuestions becomes 1.
        ++unansweredQuestions;
        return false;
    }
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

void ScriptedPrompter::notify(const QString& text) { prompts.push_back({kNoticeCaption, text}); }

void ScriptedPrompter::showError(const QString& text) { prompts.push_back({kErrorCaption, text}); }

void ScriptedPrompter::tell(const QString& text) { prompts.push_back({kStatusLineCaption, text}); }

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // ASCII characters go in as key clicks; others, such as Hangul, arrive as text committed
        // by an input method. "버스1" makes two commits and then one key click.
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack and the characters keep their order.
            QApplication::sendEvent(widget, &commit);
        }
    }
}
