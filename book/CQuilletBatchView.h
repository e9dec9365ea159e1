#pragma once
// The import of past messages: every card payment still in the phone's message store that
// data.db does not hold yet, listed checked; the checked ones are stored on "선택내용반영".

#include "book/CTaskView.h"
#include "book/PastMessageListModel.h"
#include "parser/CardSmsParser.h"

class PictureWidget;
class QTableView;

class CQuilletBatchView : public CTaskView {
    Q_OBJECT
public:
    CQuilletBatchView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    // The pictures and an empty message list; the frame then calls LoadPastMessages.
    void OnInitialUpdate() override;
    bool OnCommand(int commandId) override;

    // Reads the whole message store of the configured phone and lists each card payment that is
    // not stored yet (import/PastPayments.h), checked, in the store's order; the nothing-left
    // notice when there is none.
    void LoadPastMessages();
    // No rows, the message layout.
    void ResetMessageList();
    // One notice row instead of payments: "미반영내용이 없습니다".
    void ShowNothingLeft();
    // One notice row naming the message store that could not be opened and where it was looked for.
    void ShowStoreMissing(const char16_t* devicePath);

    // "전체선택" and "전체선택해제".
    void CheckAll(bool checked);
    // "선택내용반영": stores every checked row in list order (import/PastPayments.h), then lists the
    // store again.
    void ApplySelection();

    const PastMessageListModel& MessageModel() const { return m_messages; }

private:
    void CreateControls();
    void ApplyColumnWidths();

    CardSmsParser m_parser;
    PastMessageListModel m_messages;
    PictureWidget* m_titlePicture = nullptr;
    PictureWidget* m_barPicture = nullptr;
    QTableView* m_list = nullptr;
};
