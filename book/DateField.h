#pragma once
// A date field that never moves a date the user typed. A plain QDateEdit quietly drops or clamps a
// keystroke that makes a day the month does not have, so "30" typed over February's day leaves
// "03" (or the 28th) and the form saves a day the user never chose. Here such a keystroke is
// refused with a word, and the field keeps the date it showed.

#include <QDateEdit>

class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // The date a text typed into the field stands for when it is one no calendar has (2026-02-30,
    // also as Qt's editing leaves it, "2026-02-030"); empty otherwise.
    static QString impossibleDateIn(const QString& text);

signals:
    // A keystroke would have made a date no calendar has (the date as typed); it was not taken.
    void impossibleDateTyped(const QString& typed);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
