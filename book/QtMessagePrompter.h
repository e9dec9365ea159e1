#pragma once
// The program's message boxes: QMessageBox, modal over the frame.

#include "book/MessagePrompter.h"

#include <QPointer>
#include <QWidget>

class QtMessagePrompter : public MessagePrompter {
public:
    void setParentWindow(QWidget* parent) { parent_ = parent; }

    bool askYesNo(const QString& text) override;
    bool askYesNoDefaultNo(const QString& text) override;
    bool askYesNoAsNotice(const QString& text) override;
    void notify(const QString& text) override;
    void showError(const QString& text) override;

private:
    QPointer<QWidget> parent_;
};
