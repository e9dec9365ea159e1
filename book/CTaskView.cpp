#include "book/CTaskView.h"

#include "book/CQuilletDoc.h"
#include "book/PhoneForm.h"
#include "book/QtText.h"

CTaskView::CTaskView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : QWidget(parent)
    , document_(document)
    , frame_(frame)
{
    preparePhoneForm(*this);
}

QString CTaskView::NamingTheStore(const QString& failure)
{
    return failure + QStringLiteral("\r\n") + qtText(document().StorePath());
}
