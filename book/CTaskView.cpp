#include "book/CTaskView.h"

CTaskView::CTaskView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : QWidget(parent)
    , document_(document)
    , frame_(frame)
{
}
