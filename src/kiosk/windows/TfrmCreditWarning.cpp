#include "kiosk/windows/TfrmCreditWarning.h"

#include "ui_TfrmCreditWarning.h"

#include "core/DateTime.h"
#include "kiosk/DialogTypes.h"
#include "kiosk/LanguageKeys.h"
#include "kiosk/LanguageTexts.h"
#include "kiosk/TdmModule.h"

#include <algorithm>

namespace quaylo {

namespace {
constexpr int kCountdownStepMs = 1000;
} // namespace

TfrmCreditWarning::TfrmCreditWarning(TdmModule &module, LanguageTexts &texts, QWidget *parent)
    : QDialog(parent, KioskDialogFlags),
      m_ui(std::make_unique<Ui::TfrmCreditWarning>()),
      m_module(module),
      m_texts(texts)
{
    m_ui->setupUi(this);
    m_countdown.setInterval(kCountdownStepMs);
    connect(&m_countdown, &QTimer::timeout, this, [this] { tick(); });
    connect(m_ui->btnClose, &QPushButton::clicked, this, [this] { close(); }); // the latch stays set
    connect(this, &QDialog::finished, this, [this] { m_countdown.stop(); });
    m_bus.OnMessage = [this](TMessage &message) { handleBusMessage(message); };
    relabel();
}

TfrmCreditWarning::~TfrmCreditWarning() = default;

void TfrmCreditWarning::costChanged()
{
    const TRemoteClient &client = m_module.RemoteClient;
    const TBrovik &brovik = m_module.MervaneDocument.Mervane().Brovik;
    // Whole seconds, truncated after rounding to the millisecond (a day fraction is rarely exact:
    // 61 s would read as 60.999...); a time below zero from the wire counts as none left.
    const std::int64_t seconds = datetime::toDuration(client.SessionCost().Time).count() / 1000;
    const int rest = static_cast<int>(std::clamp<std::int64_t>(seconds, 0, 1'000'000'000));
    const auto action = m_latch.onCost({rest, brovik.WarningEnabled, brovik.WarningSeconds,
                                        client.Online() && client.Registered(), client.SessionType(), isVisible()});
    if (action == CreditWarningLatch::Action::Show)
        start(rest);
    else if (action == CreditWarningLatch::Action::Close)
        close();
}

void TfrmCreditWarning::start(int restSeconds)
{
    m_ui->pbRestTime->setRange(0, std::max(restSeconds, 1));
    m_ui->pbRestTime->setValue(restSeconds);
    showRest();
    m_countdown.start();
    m_latch.latch();
    show();
    raise();
}

void TfrmCreditWarning::tick()
{
    const int rest = m_ui->pbRestTime->value() - 1;
    m_ui->pbRestTime->setValue(std::max(rest, 0));
    showRest();
    if (rest <= 0)
        close();
}

void TfrmCreditWarning::showRest()
{
    using namespace lang::creditWarning;
    const int rest = m_ui->pbRestTime->value();
    m_ui->lbRestTime->setText(QStringLiteral("%1  %2 %3 %4 %5")
                                  .arg(m_texts.GetLanguageText(Section, Lasts))
                                  .arg(rest / 60)
                                  .arg(m_texts.GetLanguageText(Section, Minutes))
                                  .arg(rest % 60)
                                  .arg(m_texts.GetLanguageText(Section, Seconds)));
}

void TfrmCreditWarning::relabel()
{
    using namespace lang::creditWarning;
    setWindowTitle(m_texts.GetLanguageText(Section, Title));
    m_ui->lbTopUp->setText(m_texts.GetLanguageText(Section, TopUp));
    m_ui->btnClose->setText(m_texts.GetLanguageText(Section, Close));
    if (isVisible())
        showRest();
}

void TfrmCreditWarning::handleBusMessage(TMessage &message)
{
    switch (message.Msg) {
    case bus::SessionCostChanged:
        costChanged();
        break;
    case bus::SessionStarted:
        m_latch.rearm(); // a new session warns again
        break;
    case bus::SessionEnded:
        m_latch.rearm();
        close();
        break;
    case bus::BillableSessionEnded:
    case bus::ServerDisconnected:
        close();
        break;
    case bus::LanguageChanged:
        relabel();
        break;
    default:
        break;
    }
}

} // namespace quaylo
