#pragma once
// A multi-line edit with a character limit that behaves as a limited edit box: what is typed,
// pasted or dropped goes in only as far as it fits at the caret, and text the user did not touch
// never changes. A text shown through showText may be longer than the limit; it is kept whole,
// and nothing more goes in until enough of it is deleted.

#include <QPlainTextEdit>

class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedTextEdit(int maxLength, QWidget* parent = nullptr);

    int maxLength() const { return maxLength_; }
    // Shows a stored text as it is, whatever its length.
    void showText(const QString& text);

private:
    void noteChange(int position, int charsRemoved, int charsAdded);
    void refuseWhatDoesNotFit();

    int maxLength_;
    bool showing_ = false;
    // The characters the last change put in, [insertedFrom, insertedTo); -1 when none.
    int insertedFrom_ = -1;
    int insertedTo_ = -1;
};
