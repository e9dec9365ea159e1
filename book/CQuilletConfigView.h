#pragma once
// The settings view: the phone model whose message store the programs read, whether the watcher
// brings the book up after each stored expense, and the start and stop of the watcher
// (QuilletWatch, "SMS분석기").

#include "book/CTaskView.h"
#include "cards/CardSetting.h"

#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

class PictureButton;
class PictureWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CQuilletConfigView : public CTaskView {
    Q_OBJECT
public:
    CQuilletConfigView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    // The stored configuration on the form, and whether the watcher runs now.
    void OnInitialUpdate() override;
    bool OnCommand(int commandId) override;
    // A setting changed on the form and not saved yet.
    bool HasUnsavedInput() const override { return FormSnapshot() != m_saved || m_paymentDays != m_savedPaymentDays; }

    // "설정저장": the form (configuration, the option of today's card texts and the card apps) to
    // data.db, then a notice of the outcome. Card apps the live link could not use are named and
    // nothing is saved.
    void SaveSettings();
    // The start/stop button: the form to data.db, then start the watcher when the view believes
    // it stopped, or stop it after asking when the view believes it runs.
    void StartOrStopAnalyzer();

    bool IsAnalyzerRunning() const { return m_bAnalyzerRunning; }

private:
    void CreateControls();
    // The form's deviceType and autoRunType over the stored row's other values.
    void ApplyForm(struct ConfigurationRecord& record) const;
    void RefreshStatus();
    void ShowNotificationApps();
    // The form's values in order: device, auto-run, today's formats, card apps.
    QStringList FormSnapshot() const;
    // The credit cards and their payment days as data.db holds them.
    void LoadPaymentDays();
    // The days the chosen card may take, with the one chosen for it.
    void ShowPaymentDays();
    // The payment days changed on the form; false (after the error block) when a write failed.
    bool SavePaymentDays();

    PictureWidget* m_titlePicture = nullptr;
    QLabel* m_lblAnalyzerStatus = nullptr;
    PictureButton* m_btnStartStop = nullptr; // 1039
    QComboBox* m_cmbDeviceType = nullptr;
    QCheckBox* m_chkAutoRun = nullptr;
    QCheckBox* m_chkCurrentFormats = nullptr; // today's card-text formats
    // The card apps whose notifications the live link takes; shown with today's formats only, so
    // the form stays as it was for everyone else.
    QLabel* m_lblNotificationApps = nullptr;
    QLineEdit* m_edtNotificationApps = nullptr;
    // A credit card and its payment day (결제일), which fixes the bill the card's spending falls on.
    QComboBox* m_cmbPaymentCard = nullptr;
    QComboBox* m_cmbPaymentDay = nullptr;
    std::optional<IssuerTable> m_issuers;
    std::unordered_map<std::int32_t, CardSetting> m_cardSettings;
    std::map<std::int32_t, int> m_paymentDays; // by card; 0: none
    std::map<std::int32_t, int> m_savedPaymentDays;

    bool m_bAnalyzerRunning = false;
    QStringList m_saved; // the form as data.db holds it, for HasUnsavedInput
};
