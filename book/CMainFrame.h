#pragma once
// The book's one window: the phone's two-key menu bar above one view at a time, the list or a task
// view. Menu commands go to the active view first and reach the frame only when the view does not
// take them.

#include "book/CommandTarget.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

class CQuilletDoc;
class CQuilletView;
class CTaskView;
struct UnrecognisedText;
class MessagePrompter;
class QStackedWidget;

class CMainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    // Creates the menu bar (menu 128), the list view as the only pane, and runs the list's first
    // update.
    CMainFrame(CQuilletDoc& document, MessagePrompter& prompter, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The program's window (not the tests'): takes the size and place the window had when it was
    // last closed, and keeps them at the next close.
    void RememberWindowPlace();

    // A menu command: the active view first, then the frame.
    void RouteCommand(int commandId);
    bool OnCommand(int commandId) override;

    // Puts a menu of the menu table into the menu bar.
    void LoadMenu(int menuId);
    int CurrentMenuId() const { return m_menuId; }

    // Opens a fresh task view of the given class in place of the list.
    template <class View>
    View* SwitchToView()
    {
        auto* view = new View(m_document, *this);
        ShowTaskView(view);
        return view;
    }
    // Back to the list as it was, with menu 128; a view opened from the unrecognised texts returns
    // to them instead, read again.
    void CloseSubView();
    // From the unrecognised texts: the entry filled from the text, which the saved expense keeps
    // as its origin.
    void OpenEntryFromText(const UnrecognisedText& text);
    // From the unrecognised texts: the teach view over the text.
    void OpenTeachView(const UnrecognisedText& text);
    // Back to the list after a stored change: the query runs again and the row that was selected
    // is selected again when it is still listed.
    void ReturnToListAfterChange();
    // From the chart: the list over that month, as a view of its own whose "닫기" gives the list
    // its range back.
    void ShowChartMonth(const QDate& fromDate, const QDate& toDate);

    CQuilletView* ListView() const { return m_pMainView; }
    QWidget* ActiveView() const;
    MessagePrompter& Prompter() { return m_prompter; }
    // The line at the window's foot that says a finished change and fades.
    class FadingStatusLine* StatusLine() const { return m_statusLine; }

protected:
    void closeEvent(class QCloseEvent* event) override;
    void showEvent(class QShowEvent* event) override;

private:
    void ShowTaskView(CTaskView* view);
    // The list's menu: its own, or the chart month's while it shows one.
    int ListMenu() const;
    void OpenDetailView();
    void OpenEntryView();
    void OpenImportView();
    void OpenSettingsView();
    void OpenChartView();
    void OpenCardBillsView();
    void OpenTrashView();
    void OpenRulesView();
    void OpenUnrecognisedView();
    void OpenLayoutsView();
    // true when the task view may close: nothing typed would be lost, or the user said so.
    bool MayDiscardTaskView();
    bool RefusedInSummaryMode();
    // Says once what keeps data.db from serving, with its path, when anything does.
    void ReportStoreProblem();

    CQuilletDoc& m_document;
    MessagePrompter& m_prompter;
    QStackedWidget* m_views = nullptr;
    CQuilletView* m_pMainView = nullptr;
    QPointer<CTaskView> m_taskView;
    // The command that opens the view the task view was opened from (0: the list).
    int m_returnCommand = 0;
    int m_menuId = 0;
    // The user has answered Yes to "종료하시겠습니까?"; the window's close does not ask again.
    bool m_exitConfirmed = false;
    bool m_storeProblemReported = false;
    bool m_remembersPlace = false;
    class FadingStatusLine* m_statusLine = nullptr;
    QList<QPointer<QObject>> m_menuObjects;
};
