#pragma once
// A multi-line edit with a character limit that behaves as a limited edit box: what is typed or
// composed goes in at the caret only as far as it fits, and text the user did not touch never
// changes. A paste or drop that does not fit whole goes in not at all: the edit stays as it was
// and tells its owner which end of the pasted text would have been cut. A text shown through showText may be longer than the limit; it is kept
// whole, and nothing more goes in until enough of it is deleted.

#include <QPlainTextEdit>

#include <functional>
#include <utility>

class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedTextEdit(int maxLength, QWidget* parent = nullptr);

    int maxLength() const { return maxLength_; }
    // Shows a stored text as it is, whatever its length.
    void showText(const QString& text) { setPlainText(text); }
    // Called with the part of a refused paste or drop that did not fit.
    void onPasteRefused(std::function<void(const QString& cut)> handler) { pasteRefused_ = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The part of text that fits at the caret in place of the selection; a surrogate pair is
    // never split.
    QString fitting(const QString& text) const;

    int maxLength_;
    std::function<void(const QString& cut)> pasteRefused_;
};
