/*
 * Gives a view's form its shared size limits, font and background.
 */
#include "book/PhoneForm.h"

#include "book/BookFonts.h"

#include <QPalette>
#include <QWidget>

void preparePhoneForm(QWidget& form)
{
    form.setMinimumSize(kPhoneFormMinimumSize);
    form.resize(kPhoneFormSize);
    form.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    form.setFont(formFont());
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, Qt::white);
    form.setPalette(palette);
    // A plain child widget does not paint its Window colour unless asked to.
    form.setAutoFillBackground(true);
}
