#include "book/CMainFrame.h"

#include "book/BookFonts.h"
#include "book/CommandShortcuts.h"
#include "book/CQuilletAddView.h"
#include "book/CQuilletBatchView.h"
#include "book/CQuilletCardBillsView.h"
#include "book/CQuilletChartView.h"
#include "book/CQuilletConfigView.h"
#include "book/CQuilletDetailView.h"
#include "book/CQuilletDoc.h"
#include "book/CQuilletRulesView.h"
#include "book/CQuilletLayoutsView.h"
#include "book/CQuilletTeachView.h"
#include "book/CQuilletUnrecognisedView.h"
#include "book/CQuilletTrashView.h"
#include "book/CQuilletView.h"
#include "book/CTaskView.h"
#include "book/FadingStatusLine.h"
#include "book/MenuTable.h"
#include "book/MessagePrompter.h"
#include "book/PhoneForm.h"
#include "book/QtText.h"
#include "platform/DebugTrace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>

#include <utility>

namespace {

const QString kCaption = QStringLiteral("퀼렛");
const QString kNoDetailInSummary = QStringLiteral("요약정보에는\r\n상세정보가 제공되지않습니다");
const QString kSelectAnItem = QStringLiteral("항목를 선택하세요.");
const QString kExitQuestion = QStringLiteral("종료하시겠습니까?");
// Asked before an entry or a correction that is not saved yet is thrown away; Enter answers 아니요.
const QString kDiscardQuestion = QStringLiteral("작성 중인 내용을 저장하지 않고 닫으시겠습니까?");
// Where the window's size and place are kept between runs (the desktop's settings, not data.db:
// they belong to this screen, not to the expenses).
const QString kWindowPlaceKey = QStringLiteral("window/geometry");
const QString kStoreProblem = QStringLiteral("데이터 파일을 사용할 수 없습니다.\r\n%1\r\n%2");

QString storeProblemText(DatabaseProblem problem)
{
    switch (problem) {
    case DatabaseProblem::None:
        break;
    case DatabaseProblem::Missing:
        return QStringLiteral("파일이 없습니다.");
    case DatabaseProblem::NotAFile:
        return QStringLiteral("파일이 아닙니다.");
    case DatabaseProblem::Unreadable:
        return QStringLiteral("파일을 읽을 수 없습니다.");
    case DatabaseProblem::NotADatabase:
        return QStringLiteral("데이터베이스 파일이 아닙니다.");
    case DatabaseProblem::NoTables:
        return QStringLiteral("지출 내역과 설정 테이블이 없습니다.");
    }
    return {};
}

} // namespace

CMainFrame::CMainFrame(CQuilletDoc& document, MessagePrompter& prompter, QWidget* parent)
    : QMainWindow(parent)
    , m_document(document)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("mainFrame"));
    setFont(formFont());
    menuBar()->setNativeMenuBar(false);
    LoadMenu(kMenuList);
    setWindowTitle(kCaption);

    m_views = new QStackedWidget(this);
    setCentralWidget(m_views);
    m_pMainView = new CQuilletView(m_document, m_views);
    m_views->addWidget(m_pMainView);
    connect(m_pMainView, &CQuilletView::commandRequested, this, &CMainFrame::RouteCommand);
    connect(m_pMainView, &CQuilletView::noticeRequested, this, [this](const QString& text) { m_prompter.notify(text); });

    m_pMainView->OnInitialUpdate();
    m_statusLine = new FadingStatusLine(*this);
    // The window opens as the phone's screen: its form under the menu bar. It grows from there,
    // and shrinks to a height that a laptop's screen shows whole.
    resize(kPhoneFormSize.width(), kPhoneFormSize.height() + menuBar()->sizeHint().height());
}

void CMainFrame::RememberWindowPlace()
{
    m_remembersPlace = true;
    const QByteArray place = QSettings().value(kWindowPlaceKey).toByteArray();
    if (place.isEmpty() || !restoreGeometry(place)) {
        // No place remembered: the phone's size where the screen allows it.
        if (const QScreen* shown = screen()) {
            const QSize room = shown->availableGeometry().size();
            resize(std::min(width(), room.width()), std::max(minimumSizeHint().height(), std::min(height(), room.height())));
        }
    }
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::LoadMenu(int menuId)
{
    const MenuDefinition* menu = findMenu(menuId);
    if (!menu)
        return;

    // The old menu may be the one whose command is running now, so it goes only when control
    // returns to the event loop; its names go at once so that nobody finds a stale item.
    QMenuBar* bar = menuBar();
    bar->clear();
    for (const QPointer<QObject>& object : std::as_const(m_menuObjects)) {
        if (object) {
            object->setObjectName(QString());
            object->deleteLater();
        }
    }
    m_menuObjects.clear();

    auto makeAction = [this](const MenuItem& item, QObject* owner) {
        auto* action = new QAction(qtText(item.text), owner);
        action->setObjectName(QStringLiteral("command%1").arg(item.command));
        action->setData(item.command);
        action->setShortcut(commandShortcut(item.command));
        const int command = item.command;
        const bool escape = action->shortcut() == QKeySequence(Qt::Key_Escape);
        connect(action, &QAction::triggered, this, [this, command, escape] {
            // Escape over an open drop-down or calendar closes only that.
            if (escape) {
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    popup->close();
                    return;
                }
            }
            RouteCommand(command);
        });
        m_menuObjects.append(action);
        return action;
    };

    auto* popup = new QMenu(qtText(kPopupMenuTitle), bar);
    popup->setObjectName(QStringLiteral("popupMenu"));
    m_menuObjects.append(popup);
    for (const MenuItem& item : menu->popupItems) {
        if (item.command == 0)
            popup->addSeparator();
        else
            popup->addAction(makeAction(item, popup));
    }
    bar->addMenu(popup);
    bar->addAction(makeAction(menu->secondItem, bar));
    m_menuId = menuId;
}

QWidget* CMainFrame::ActiveView() const { return m_views ? m_views->currentWidget() : nullptr; }

void CMainFrame::RouteCommand(int commandId)
{
    if (auto* target = dynamic_cast<CommandTarget*>(ActiveView()); target && target->OnCommand(commandId))
        return;
    OnCommand(commandId);
}

bool CMainFrame::OnCommand(int commandId)
{
    // Only the list's menu carries the open commands; a task view is left only by closing it.
    const bool listActive = ActiveView() == m_pMainView;
    switch (commandId) {
    case kCommandOpenDetail:
        if (listActive)
            OpenDetailView();
        return true;
    case kCommandOpenEntry:
        if (listActive)
            OpenEntryView();
        return true;
    case kCommandImport:
        if (listActive)
            OpenImportView();
        return true;
    case kCommandOpenSettings:
        if (listActive)
            OpenSettingsView();
        return true;
    case kCommandOpenChart:
        if (listActive)
            OpenChartView();
        return true;
    case kCommandOpenCardBills:
        if (listActive)
            OpenCardBillsView();
        return true;
    case kCommandOpenTrash:
        if (listActive)
            OpenTrashView();
        return true;
    case kCommandOpenRules:
        if (listActive)
            OpenRulesView();
        return true;
    case kCommandOpenUnrecognised:
        if (listActive)
            OpenUnrecognisedView();
        return true;
    case kCommandOpenLayouts:
        if (listActive)
            OpenLayoutsView();
        return true;
    case kCommandExit:
        // The window's close asks "종료하시겠습니까?".
        close();
        return true;
    // Every task view closes the same way: what the user typed and did not save is not thrown
    // away unasked.
    case kCommandCloseDetail:
    case kCommandCloseEntry:
    case kCommandCloseTeach:
    case kCommandCloseSettings:
    case kCommandCloseChart:
    case kCommandCloseCardBills:
    case kCommandCloseLayouts:
        if (MayDiscardTaskView())
            CloseSubView();
        return true;
    case kCommandCloseChartMonth:
        if (listActive && m_pMainView->IsShowingChartMonth()) {
            m_pMainView->EndChartMonth();
            LoadMenu(kMenuList);
        }
        return true;
    case kCommandCloseUnrecognised:
        if (!MayDiscardTaskView())
            return true;
        // Texts stored from there must show in the list.
        CloseSubView();
        m_pMainView->RefreshList();
        return true;
    case kCommandCloseRules:
    case kCommandCloseImport:
    case kCommandCloseTrash:
        if (!MayDiscardTaskView())
            return true;
        // Expenses imported, restored or categorised again there must show in the list.
        CloseSubView();
        m_pMainView->RefreshList();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::RefusedInSummaryMode()
{
    if (!m_pMainView->IsSummary())
        return false;
    m_prompter.notify(kNoDetailInSummary);
    return true;
}

void CMainFrame::OpenDetailView()
{
    if (RefusedInSummaryMode())
        return;
    const std::int32_t id = m_pMainView->GetSelectedExpenseId();
    if (id < 0) {
        m_prompter.notify(kSelectAnItem);
        return;
    }
    DebugTrace(u"ExpenseId: %d", id);
    auto* detail = SwitchToView<CQuilletDetailView>();
    LoadMenu(kMenuDetail);
    detail->LoadExpense(id);
}

void CMainFrame::OpenEntryView()
{
    if (RefusedInSummaryMode())
        return;
    DebugTrace(u"ExpenseId: %d", m_pMainView->GetSelectedExpenseId());
    SwitchToView<CQuilletAddView>();
    LoadMenu(kMenuEntry);
}

void CMainFrame::OpenImportView()
{
    auto* view = SwitchToView<CQuilletBatchView>();
    LoadMenu(kMenuImport);
    view->LoadPastMessages();
}

void CMainFrame::OpenSettingsView()
{
    SwitchToView<CQuilletConfigView>();
    LoadMenu(kMenuSettings);
}

void CMainFrame::OpenChartView()
{
    // Either mode: the chart runs the summary query over the list's range and card filter.
    SwitchToView<CQuilletChartView>();
    LoadMenu(kMenuChart);
}

void CMainFrame::OpenCardBillsView()
{
    SwitchToView<CQuilletCardBillsView>();
    LoadMenu(kMenuCardBills);
}

void CMainFrame::OpenTrashView()
{
    SwitchToView<CQuilletTrashView>();
    LoadMenu(kMenuTrash);
}

void CMainFrame::OpenRulesView()
{
    SwitchToView<CQuilletRulesView>();
    LoadMenu(kMenuRules);
}

void CMainFrame::OpenUnrecognisedView()
{
    SwitchToView<CQuilletUnrecognisedView>();
    LoadMenu(kMenuUnrecognised);
}

void CMainFrame::OpenLayoutsView()
{
    SwitchToView<CQuilletLayoutsView>();
    LoadMenu(kMenuLayouts);
}

void CMainFrame::OpenEntryFromText(const UnrecognisedText& text)
{
    // A copy: the row lives in the view being closed.
    const UnrecognisedText example = text;
    CloseSubView();
    auto* entry = SwitchToView<CQuilletAddView>();
    LoadMenu(kMenuEntry);
    entry->FillFromText(example);
    m_returnCommand = kCommandOpenUnrecognised;
}

void CMainFrame::OpenTeachView(const UnrecognisedText& text)
{
    const UnrecognisedText example = text;
    CloseSubView();
    auto* teach = SwitchToView<CQuilletTeachView>();
    LoadMenu(kMenuTeach);
    teach->LoadExample(example);
    m_returnCommand = kCommandOpenUnrecognised;
}

void CMainFrame::ShowTaskView(CTaskView* view)
{
    // A task view is opened from the list, or from the unrecognised texts after they were closed.
    m_views->addWidget(view);
    m_taskView = view;
    m_views->setCurrentWidget(view);
    view->OnInitialUpdate();
    view->FocusFirstField();
}

void CMainFrame::CloseSubView()
{
    if (m_taskView) {
        m_views->removeWidget(m_taskView);
        m_taskView->hide();
        // Closed task views are never shown again; the one closing may still be in its own
        // command handler, so it goes when control returns to the event loop.
        m_taskView->deleteLater();
        m_taskView = nullptr;
    }
    m_views->setCurrentWidget(m_pMainView);
    m_pMainView->setFocus();
    LoadMenu(ListMenu());
    // A text stored, taught or hidden there changes the count in the list's title line.
    m_pMainView->UpdateUnrecognisedCount();
    if (std::exchange(m_returnCommand, 0) == kCommandOpenUnrecognised)
        OpenUnrecognisedView();
}

void CMainFrame::ReturnToListAfterChange()
{
    CloseSubView();
    const std::int32_t selectedId = m_pMainView->GetSelectedExpenseId();
    m_pMainView->RefreshList();
    m_pMainView->SelectExpenseById(selectedId);
}

int CMainFrame::ListMenu() const { return m_pMainView->IsShowingChartMonth() ? kMenuChartMonth : kMenuList; }

void CMainFrame::ShowChartMonth(const QDate& fromDate, const QDate& toDate)
{
    CloseSubView();
    m_pMainView->ShowChartMonth(fromDate, toDate);
    LoadMenu(kMenuChartMonth);
}

bool CMainFrame::MayDiscardTaskView()
{
    if (!m_taskView || !m_taskView->HasUnsavedInput())
        return true;
    return m_prompter.askYesNoDefaultNo(kDiscardQuestion);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // "종료" and the desktop's close both ask here: an entry being typed is not lost to a stray
    // click. With one open the question says so, and Enter keeps it.
    const bool unsaved = !m_exitConfirmed && m_taskView && m_taskView->HasUnsavedInput();
    if (m_exitConfirmed || (unsaved ? m_prompter.askYesNoDefaultNo(kDiscardQuestion) : m_prompter.askYesNo(kExitQuestion))) {
        m_exitConfirmed = true;
        if (m_remembersPlace)
            QSettings().setValue(kWindowPlaceKey, saveGeometry());
        event->accept();
    } else {
        event->ignore();
    }
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_storeProblemReported)
        return;
    m_storeProblemReported = true;
    // After the window is up, so the notice has the book behind it.
    if (m_document.StoreProblem() != DatabaseProblem::None)
        QTimer::singleShot(0, this, &CMainFrame::ReportStoreProblem);
}

void CMainFrame::ReportStoreProblem()
{
    const std::u16string& path = m_document.StorePath();
    m_prompter.showError(kStoreProblem.arg(qtText(path),
                                           storeProblemText(m_document.StoreProblem())));
}
