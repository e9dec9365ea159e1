#include "book/CQuilletConfigView.h"

#include "book/CMainFrame.h"
#include "book/CQuilletDoc.h"
#include "book/DialogUnits.h"
#include "book/MenuTable.h"
#include "book/MessagePrompter.h"
#include "book/PictureButton.h"
#include "book/PictureWidget.h"
#include "book/QtText.h"
#include "book/TitledList.h"
#include "cards/IssuerPeriods.h"
#include "companion/CompanionProcess.h"
#include "msgstore/DeviceTable.h"
#include "phonesync/NotificationApps.h"
#include "platform/DebugTrace.h"
#include "platform/DevicePath.h"
#include "platform/FixedText.h"
#include "platform/ShowMode.h"
#include "platform/TextConvert.h"
#include "store/StoreRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <filesystem>

namespace {

const QString kRunning = QStringLiteral("시작됨");
const QString kStopped = QStringLiteral("중지됨");
const QString kSaved = QStringLiteral("설정이 저장되었습니다.");
const QString kSaveFailed = QStringLiteral("설정 저장에\r\n실패하였습니다.");
const QString kAppsRefused =
    QStringLiteral("모르는 카드 앱입니다:\r\n%1\r\n\"앱이름=문자번호\"로\r\n적어 주십시오.");
const QString kNoPaymentDay = QStringLiteral("없음");
const QString kPaymentDay = QStringLiteral("%1일");
const QString kNoIssuerDays = QStringLiteral(
    "카드사의 결제일 표에 없는 카드입니다.\r\n이용기간을 정하면 결제일을 고를 수 있습니다\r\n(quillet cards set --period-start).");
const QString kStartFailed = QStringLiteral("SMS분석기 실행에\r\n실패하였습니다.");
const QString kStopQuestion = QStringLiteral(
    "SMS분석을 중지하면 \r\n카드사용내역의 실시간처리가\r\n지원되지 않습니다.\r\n분석을 정지하시겠습니까?");

QLabel* makeLabel(QWidget* parent, const QString& text, QRect rect)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

} // namespace

CQuilletConfigView::CQuilletConfigView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : CTaskView(document, frame, parent)
{
    setObjectName(QStringLiteral("settingsView"));
    CreateControls();
}

void CQuilletConfigView::CreateControls()
{
    m_titlePicture = addTitlePicture(*this);

    makeLabel(this, QStringLiteral("SMS 분석상태 : "), dialogRect(8, 23, 50, 8));
    m_lblAnalyzerStatus = makeLabel(this, QString(), dialogRect(62, 23, 22, 8));
    m_lblAnalyzerStatus->setObjectName(QStringLiteral("analyzerStatus"));
    m_btnStartStop = new PictureButton(this);
    m_btnStartStop->setObjectName(QStringLiteral("analyzerButton"));
    m_btnStartStop->move(dialogPoint(86, 23));
    connect(m_btnStartStop, &PictureButton::clicked, this, &CQuilletConfigView::StartOrStopAnalyzer);

    makeLabel(this, QStringLiteral("단말기  종류   : "), dialogRect(7, 43, 50, 8));
    // The drop-down's 62 units include its open list; the closed box is one line high.
    m_cmbDeviceType = new QComboBox(this);
    m_cmbDeviceType->setObjectName(QStringLiteral("deviceList"));
    m_cmbDeviceType->setGeometry(dialogRect(60, 41, 74, 12));

    m_chkAutoRun = new QCheckBox(QStringLiteral("카드사용내역 자동 조회"), this);
    m_chkAutoRun->setObjectName(QStringLiteral("autoRunCheck"));
    m_chkAutoRun->setGeometry(dialogRect(7, 59, 89, 10));

    m_chkCurrentFormats = new QCheckBox(QStringLiteral("최신 카드문자 형식 인식"), this);
    m_chkCurrentFormats->setObjectName(QStringLiteral("currentFormatsCheck"));
    m_chkCurrentFormats->setGeometry(dialogRect(7, 71, 120, 10));

    makeLabel(this, QStringLiteral("소프트웨어 버전: 리비전 91"), dialogRect(6, 84, 120, 8));

    m_lblNotificationApps = makeLabel(this, QStringLiteral("카드 앱 알림 :"), dialogRect(7, 98, 50, 8));
    m_edtNotificationApps = new QLineEdit(this);
    m_edtNotificationApps->setObjectName(QStringLiteral("notificationAppsEdit"));
    m_edtNotificationApps->setGeometry(dialogRect(60, 96, 74, 12));
    m_edtNotificationApps->setPlaceholderText(QStringLiteral("KB Pay, 신한 SOL페이"));
    connect(m_chkCurrentFormats, &QCheckBox::toggled, this, &CQuilletConfigView::ShowNotificationApps);

    makeLabel(this, QStringLiteral("카드 결제일 :"), dialogRect(7, 114, 50, 8));
    m_cmbPaymentCard = new QComboBox(this);
    m_cmbPaymentCard->setObjectName(QStringLiteral("paymentCardList"));
    m_cmbPaymentCard->setGeometry(dialogRect(60, 112, 44, 12));
    m_cmbPaymentDay = new QComboBox(this);
    m_cmbPaymentDay->setObjectName(QStringLiteral("paymentDayList"));
    m_cmbPaymentDay->setGeometry(dialogRect(106, 112, 28, 12));
    connect(m_cmbPaymentCard, &QComboBox::currentIndexChanged, this, &CQuilletConfigView::ShowPaymentDays);
    connect(m_cmbPaymentDay, &QComboBox::activated, this, [this] {
        const QVariant card = m_cmbPaymentCard->currentData();
        if (card.isValid())
            m_paymentDays[card.toInt()] = m_cmbPaymentDay->currentData().toInt();
    });
}

void CQuilletConfigView::LoadPaymentDays()
{
    const IssuerTableLoad issuers = loadIssuerTable(issuerTablePath());
    if (!issuers.table)
        DebugTrace(u"settings: the issuers' table is not used: %s", toUtf16(describe(issuers.errors.front())));
    m_issuers = issuers.table;
    const auto settings = document().cardSettings();
    const auto cards = document().cardSetups(m_issuers ? &*m_issuers : nullptr);
    m_paymentDays.clear();
    {
        const QSignalBlocker blocked(m_cmbPaymentCard);
        m_cmbPaymentCard->clear();
        if (settings && cards) {
            m_cardSettings = *settings;
            for (const CardSetup& card : *cards) {
                if (card.kind != CardKind::Credit)
                    continue;
                m_cmbPaymentCard->addItem(qtText(card.name), card.cardType);
                m_paymentDays[card.cardType] = card.paymentDay;
            }
        }
    }
    m_savedPaymentDays = m_paymentDays;
    m_cmbPaymentCard->setEnabled(m_cmbPaymentCard->count() > 0);
    ShowPaymentDays();
}

void CQuilletConfigView::ShowPaymentDays()
{
    const QSignalBlocker blocked(m_cmbPaymentDay);
    m_cmbPaymentDay->clear();
    const QVariant card = m_cmbPaymentCard->currentData();
    if (!card.isValid()) {
        m_cmbPaymentDay->setEnabled(false);
        return;
    }
    const std::int32_t cardType = card.toInt();
    const auto setting = m_cardSettings.find(cardType);
    const std::optional<UsagePeriod> periodByHand = setting == m_cardSettings.end() ? std::nullopt : setting->second.period;
    std::vector<int> days = offeredPaymentDays(m_cmbPaymentCard->currentText().toStdU16String(), periodByHand,
                                               m_issuers ? &*m_issuers : nullptr);
    // A day stored before (by hand, or from an older table) stays on offer, so the form shows it.
    const int chosen = m_paymentDays[cardType];
    if (chosen > 0 && std::ranges::find(days, chosen) == days.end()) {
        days.push_back(chosen);
        std::ranges::sort(days);
    }
    m_cmbPaymentDay->addItem(kNoPaymentDay, 0);
    for (const int day : days)
        m_cmbPaymentDay->addItem(kPaymentDay.arg(day), day);
    m_cmbPaymentDay->setCurrentIndex(std::max(0, m_cmbPaymentDay->findData(chosen)));
    m_cmbPaymentDay->setEnabled(!days.empty());
    m_cmbPaymentDay->setToolTip(days.empty() ? kNoIssuerDays : QString());
}

bool CQuilletConfigView::SavePaymentDays()
{
    for (const auto& [cardType, day] : m_paymentDays) {
        if (m_savedPaymentDays[cardType] == day)
            continue;
        const auto known = m_cardSettings.find(cardType);
        CardSetting setting = known == m_cardSettings.end() ? CardSetting::unsetFor(cardType) : known->second;
        setting.paymentDay = day > 0 ? std::optional<int>(day) : std::nullopt;
        if (!document().saveCardSetting(setting))
            return false;
        m_cardSettings[cardType] = setting;
        m_savedPaymentDays[cardType] = day;
    }
    return true;
}

void CQuilletConfigView::ShowNotificationApps()
{
    const bool shown = m_chkCurrentFormats->isChecked();
    m_lblNotificationApps->setVisible(shown);
    m_edtNotificationApps->setVisible(shown);
}

void CQuilletConfigView::OnInitialUpdate()
{
    ConfigurationRecord configuration = kDefaultConfiguration;
    document().getConfiguration(configuration);

    // The device table's order is the list's order, so a row is a deviceType.
    m_cmbDeviceType->clear();
    for (const DeviceModel& model : g_deviceModels)
        m_cmbDeviceType->addItem(qtText(textOf(model.modelName)));
    if (deviceModelAt(configuration.deviceType)) {
        m_cmbDeviceType->setCurrentIndex(configuration.deviceType);
    } else {
        // data.db may hold any number; the form offers only the models there are, so that saving
        // or starting never reaches past the device table. It offers the device the programs go
        // by when the configuration cannot be read, so a save keeps to it.
        const std::int32_t fallback = kDefaultConfiguration.deviceType;
        DebugTrace(u"deviceType %d is no phone model: %s selected", configuration.deviceType,
                   textOf(deviceModelAt(fallback)->modelName));
        m_cmbDeviceType->setCurrentIndex(fallback);
    }
    m_chkAutoRun->setChecked(configuration.autoRunType == 0);
    m_chkCurrentFormats->setChecked(document().getMessageFormats() == MessageFormats::Current);
    m_edtNotificationApps->setText(document().getNotificationApps());
    ShowNotificationApps();

    m_bAnalyzerRunning = IsProcessRunning(kWatcherExeName);
    RefreshStatus();
    m_titlePicture->setPicture(taskTitlePicture(QStringLiteral("환경설정")));
    LoadPaymentDays();
    m_saved = FormSnapshot();
}

QStringList CQuilletConfigView::FormSnapshot() const
{
    return {QString::number(m_cmbDeviceType->currentIndex()), QString::number(m_chkAutoRun->isChecked()),
            QString::number(m_chkCurrentFormats->isChecked()), m_edtNotificationApps->text().trimmed()};
}

bool CQuilletConfigView::OnCommand(int commandId)
{
    if (commandId != kCommandSaveSettings)
        return false;
    SaveSettings();
    return true;
}

void CQuilletConfigView::ApplyForm(ConfigurationRecord& record) const
{
    record.deviceType =
        m_cmbDeviceType->currentIndex() < 0 ? kDefaultConfiguration.deviceType : m_cmbDeviceType->currentIndex();
    record.autoRunType = m_chkAutoRun->isChecked() ? 0 : 1;
}

void CQuilletConfigView::SaveSettings()
{
    ConfigurationRecord configuration = kDefaultConfiguration;
    document().getConfiguration(configuration);
    ApplyForm(configuration);
    const MessageFormats formats = m_chkCurrentFormats->isChecked() ? MessageFormats::Current : MessageFormats::Classic;
    // The apps stay as they are while the field is hidden.
    const bool withApps = m_chkCurrentFormats->isChecked();
    const QString apps = m_edtNotificationApps->text().trimmed();
    const NotificationApps appsRead = notificationAppsOf(apps.toStdString());
    if (withApps && !appsRead.refused.empty()) {
        frame().Prompter().showError(kAppsRefused.arg(QString::fromStdString(appsRead.refused.front())));
        return;
    }
    const bool appsSaved = !withApps || document().modifyNotificationApps(apps);
    const bool paymentDaysSaved = SavePaymentDays();
    if (document().modifyConfiguration(configuration) && document().modifyMessageFormats(formats) && appsSaved &&
        paymentDaysSaved) {
        m_saved = FormSnapshot();
        frame().Prompter().tell(kSaved);
    } else
        frame().Prompter().showError(kSaveFailed);
}

void CQuilletConfigView::StartOrStopAnalyzer()
{
    // A watcher started now reads the device the form shows.
    ConfigurationRecord configuration = kDefaultConfiguration;
    ApplyForm(configuration);
    if (document().modifyConfiguration(configuration)) {
        // Only the device and the auto-run are stored here; the other settings wait for "설정저장".
        const QStringList form = FormSnapshot();
        if (m_saved.size() == form.size())
            m_saved = form.mid(0, 2) + m_saved.mid(2);
    }

    if (!m_bAnalyzerRunning) {
        const DeviceModel* model = deviceModelAt(configuration.deviceType);
        const std::u16string storePath = hostPathOf(textOf(model->volumePath));
        DebugTrace(u"SMS DB PATH : %s", storePath);
        std::error_code error;
        if (!std::filesystem::is_regular_file(std::filesystem::path(toUtf8(storePath)), error)) {
            frame().Prompter().notify(kStartFailed);
            return;
        }
        if (StartProcess(kWatcherExeName, kShowModeMinimized))
            m_bAnalyzerRunning = true;
        RefreshStatus();
        return;
    }

    if (!frame().Prompter().askYesNoAsNotice(kStopQuestion))
        return;
    if (StopProcess(kWatcherExeName))
        m_bAnalyzerRunning = false;
    RefreshStatus();
}

void CQuilletConfigView::RefreshStatus()
{
    m_lblAnalyzerStatus->setText(m_bAnalyzerRunning ? kRunning : kStopped);
    m_btnStartStop->setPicture(m_bAnalyzerRunning ? stopButtonPicture() : startButtonPicture());
}
