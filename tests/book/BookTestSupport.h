#pragma once
// What the book's tests share: a fresh data.db in a temporary folder, message boxes answered from
// a script, the book's clock pinned, and a whole book (document + frame) over that data.db.

#include "book/BookClock.h"
#include "book/CMainFrame.h"
#include "book/CQuilletDoc.h"
#include "book/MessagePrompter.h"
#include "store/ExpenseDAO.h"
#include "ScratchFolder.h"

#include <QAction>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// One row of the expense table as SQLite holds it.
struct StoredExpense {
    int id;
    QString expenseTime;
    int cardType;
    int expenseType;
    int amount;
    QString message;
    QString storeName;
    bool operator==(const StoredExpense&) const = default;
};

// An expense of a test's sample spending; a negative amount is a cancellation.
struct SampleExpense {
    const char* time;
    int cardType;
    int amount;
    const char* shop;
};

// Ten expenses of early 2010 over five cards, a cancellation among them: what the pictures show.
extern const std::span<const SampleExpense> kPictureExpenses;

// data.db with the book's tables and one configuration row, in its own temporary folder.
class TestDataDb {
public:
    TestDataDb();
    ~TestDataDb();

    bool isValid() const { return ready_; }
    std::u16string path() const;
    QString folder() const { return QString::fromStdString(folder_.path().string()); }

    // Stores one expense through the real store; false when the store refused.
    bool add(const QString& expenseTime, int cardType, int amount, const QString& storeName,
             int expenseType = 0, const QString& message = {});
    // Stores each sample with a card message naming its amount and shop; false when the store
    // refused one.
    bool addSamples(std::span<const SampleExpense> samples);
    // Adds a card of that name after the card table's, as teaching a layout does; its index.
    std::optional<std::int32_t> addUserCard(std::u16string_view name);
    // The number of rows in the expense table.
    int expenseCount() const;
    // Every expense as stored, by id, signs and line breaks untouched.
    std::vector<StoredExpense> expenses() const;
    // From now on SQLite refuses every insert, update and delete of an expense.
    bool refuseWrites();
    // The first insert goes through; every later one is refused.
    bool refuseInsertsAfterTheFirst();

private:
    bool execute(const char* sql);

    ScratchFolder folder_;
    bool ready_ = false;
    std::unique_ptr<ExpenseDAO> store_;
};

struct Prompt {
    QString caption;
    QString text;
    bool operator==(const Prompt&) const = default;
};

// Records every message box; questions take their answers from the script, in order. A question
// without a scripted answer is answered No and counted, so a test sees an unexpected question.
class ScriptedPrompter : public MessagePrompter {
public:
    void answerNext(bool yes) { answers_.push_back(yes); }

    bool askYesNo(const QString& text) override;
    bool askYesNoDefaultNo(const QString& text) override;
    bool askYesNoAsNotice(const QString& text) override;
    void notify(const QString& text) override;
    void showError(const QString& text) override;
    void tell(const QString& text) override;

    std::vector<Prompt> prompts;
    int unansweredQuestions = 0;

private:
    bool answer(const QString& caption, const QString& text);

    std::deque<bool> answers_;
};

// Pins the book's clock for as long as it lives.
class PinnedClock {
public:
    explicit PinnedClock(const QDateTime& moment) { pinBookClock(moment); }
    ~PinnedClock() { unpinBookClock(); }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;
};

// The document and the frame over a test data.db, as the program builds them.
struct BookUnderTest {
    explicit BookUnderTest(const TestDataDb& dataDb)
        : document(dataDb.path())
        , frame(document, prompter)
    {
    }
    ScriptedPrompter prompter;
    CQuilletDoc document;
    CMainFrame frame;
};

// Types text into a widget as a user would: Latin characters as key presses, anything else (such
// as Korean) as the input method's committed text.
void typeText(QWidget* widget, const QString& text);

// The child widget of that object name, or nullptr.
template <class Widget>
Widget* findWidget(const QWidget& root, const char* objectName)
{
    return root.findChild<Widget*>(QString::fromLatin1(objectName));
}

// The menu action that carries a command id, or nullptr.
inline QAction* commandAction(const CMainFrame& frame, int command)
{
    return frame.findChild<QAction*>(QStringLiteral("command%1").arg(command));
}

// Picks the command as the user would; false when the frame's menus do not carry it.
inline bool runCommand(const CMainFrame& frame, int command)
{
    QAction* action = commandAction(frame, command);
    if (!action)
        return false;
    action->trigger();
    return true;
}

// The pixels of an area of a picture that the predicate (taking a QColor) accepts. The area is
// taken as it is: a caller whose area may reach past the picture cuts it first.
template <class Predicate>
int countPixels(const QImage& image, const QRect& area, Predicate accepts)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += accepts(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}
