#pragma once
// The program's message boxes: QMessageBox, modal over the frame. A long run of characters
// without a place to break (a long path) wraps instead of running off the box.

#include "book/MessagePrompter.h"

#include <QPointer>
#include <QWidget>

class QtMessagePrompter : public MessagePrompter {
public:
    void setParentWindow(QWidget* parent) { parent_ = parent; }
    // Where tell() writes; without one it shows a notice box.
    void setStatusLine(class FadingStatusLine* line);

    bool askYesNo(const QString& text) override;
    bool askYesNoDefaultNo(const QString& text) override;
    bool askYesNoAsNotice(const QString& text) override;
    void notify(const QString& text) override;
    void showError(const QString& text) override;
    void tell(const QString& text) override;

private:
    QPointer<QWidget> parent_;
    QPointer<class FadingStatusLine> statusLine_;
};
