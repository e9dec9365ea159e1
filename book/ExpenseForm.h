#pragma once
// The expense form shared by the entry and the detail view: its controls and limits, the
// conversions between the controls and an ExpenseRecord, and the rearrangement of its rows while
// the docked soft keyboard is shown.

#include "book/SoftKeyboardLayout.h"
#include "store/ExpenseRecord.h"
#include "store/UserCards.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class PictureWidget;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class LimitedTextEdit;
class MessagePrompter;
class QTimeEdit;
class QWidget;

enum class ExpenseFormKind {
    Entry,  // the card list holds the table's cards; row r is card r
    Detail, // one unit lower and further right, "전체" first; row r is card r - 1
};
// In both, the cards the user added for taught layouts follow the table's, each with its own index.

class ExpenseForm {
public:
    static constexpr int kStoreNameLimit = 20;
    static constexpr int kAmountLimit = 10;
    static constexpr int kMemoLimit = 300;

    // Creates the controls on the view; the title picture shows 퀼렛 followed by titleWords. A
    // paste that does not fit the memo is refused with a notice through the prompter.
    ExpenseForm(QWidget& view, ExpenseFormKind kind, const QString& titleWords, MessagePrompter& prompter);

    // The notice of a paste refused by the memo, naming the part that would have been cut.
    static QString PasteTooLongNotice(const QString& cut);

    // The first fill: pickers at that moment, the card list filled (the entry form selects its
    // first card, the detail form nothing), empty edits with their limits.
    void FillInitialState(const QDateTime& now, const std::vector<UserCard>& userCards = {});
    // Takes the screen rectangles of the card-type label and the card list that the keyboard
    // layout works from.
    void RememberRectangles();

    // The record the controls describe (id and expenseType left 0), or nothing when the amount
    // or the date cannot be read as shown; problem then says why, naming the field.
    std::optional<ExpenseRecord> Record(QString& problem) const;
    // The card type of the selected row; negative when the row names no card.
    int SelectedCardType() const;

    // Fills the category list: the user's categories and 미분류; the entry form heads it with
    // "자동 분류" (the store decides as for a card message) and selects that.
    void FillCategories(const QStringList& categories);
    // Selects the expense's category (adding it when the list lacks it) and shows why it has it.
    void ShowCategory(const QString& category, const QString& reason);
    // The category picked; empty for "자동 분류".
    QString SelectedCategory() const;
    // Whether the user picked another category than the one filled or shown.
    bool CategoryChanged() const;

    // Shows a stored expense; pickers keep their values when its time text is not a real time. A
    // shop name longer than the entry's limit is shown and kept whole: the recognizer gives longer
    // ones, and cutting it would change the expense's duplicate key without a word.
    void Load(const ExpenseRecord& record);

    // Empties the amount (a form loaded from a text that names no amount in won), as loaded.
    void ClearAmount();

    // Whether the user has changed any field since the form was filled or loaded: closing it then
    // throws away what was typed.
    bool HasChanges() const;

    // The keyboard to the first field, the date.
    void FocusFirstField();

    // The reaction to a change of the soft keyboard's state.
    void ApplyKeyboardState(unsigned keyboardFlags);

private:
    void CreateControls(QWidget& view, const QString& titleWords);
    // What the fields show, for HasChanges.
    QStringList Snapshot() const;

    ExpenseFormKind kind_;
    PictureWidget* title_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QDateEdit* date_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QTimeEdit* time_ = nullptr;
    QLabel* cardTypeLabel_ = nullptr; // m_lblCreditCardType
    QComboBox* cardList_ = nullptr;
    QLabel* storeLabel_ = nullptr;
    QLineEdit* store_ = nullptr;
    QLabel* amountLabel_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLabel* categoryLabel_ = nullptr;
    QComboBox* categoryList_ = nullptr;
    QString shownCategory_;
    LimitedTextEdit* memo_ = nullptr;
    ScreenRect cardTypeLabelRect_{};
    ScreenRect cardListRect_{};
    QStringList filled_; // Snapshot() after the last fill or load
};
