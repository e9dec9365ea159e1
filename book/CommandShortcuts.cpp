#include "book/CommandShortcuts.h"

#include "book/MenuTable.h"

QKeySequence commandShortcut(int command)
{
    switch (command) {
    case kCommandOpenEntry:
        return QKeySequence(QKeySequence::New);
    case kCommandSaveExpense:
    case kCommandModifyExpense:
        return QKeySequence(QKeySequence::Save);
    case kCommandDeleteExpense:
        return QKeySequence(Qt::Key_Delete);
    case kCommandCloseDetail:
    case kCommandCloseSettings:
    case kCommandCloseEntry:
    case kCommandCloseImport:
    case kCommandCloseChart:
    case kCommandCloseTrash:
    case kCommandCloseUnrecognised:
    case kCommandCloseTeach:
    case kCommandCloseLayouts:
    case kCommandCloseRules:
    case kCommandCloseChartMonth:
    case kCommandCloseHiddenTexts:
    case kCommandCloseCardBills:
        return QKeySequence(Qt::Key_Escape);
    case kCommandTeachSave:
        return QKeySequence(QKeySequence::Save);
    case kCommandChartRefresh:
        return QKeySequence(QKeySequence::Refresh);
    default:
        return {};
    }
}
