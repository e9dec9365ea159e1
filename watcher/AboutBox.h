#pragma once
// The About box (dialog 105): the caption, the version line and a Done button.

#include <QDialog>

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent);
};
