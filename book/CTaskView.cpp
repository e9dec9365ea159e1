#include "book/CTaskView.h"

#include "book/PhoneForm.h"

CTaskView::CTaskView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : QWidget(parent)
    , document_(document)
    , frame_(frame)
{
    preparePhoneForm(*this);
}
