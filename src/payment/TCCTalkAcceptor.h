#pragma once

#include "core/Component.h"
#include "core/Currency.h"
#include "core/Events.h"
#include "payment/CCTalkReceiveQueue.h"
#include "payment/PaymentLog.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QSerialPort;

namespace quaylo {

enum TvnAcceptorType { atCoinAcceptor, atBillAcceptor };
enum TAcceptorError { aeComPort, aeDevice, aeReadCredit };

// Drives one ccTalk coin acceptor or bank-note validator on a serial port: enables the configured
// channels, polls the device's event buffer at the interval the device asks for, and reports
// every newly accepted coin or note. An unanswered poll is sent again a few times before the
// device counts as gone; every fault inhibits the device, closes down and starts over after
// RestartInterval. A device that reset itself (and so inhibits every coin) is enabled again.
class TCCTalkAcceptor : public Component
{
public:
    using TAcceptorCreditEvent = Event<TCCTalkAcceptor & /*sender*/, Currency /*amount*/>;
    using TAcceptorCanalEvent = Event<TCCTalkAcceptor & /*sender*/, int /*canal*/>;
    using TAcceptorCountEvent = Event<TCCTalkAcceptor & /*sender*/, int /*count*/>;
    using TAcceptorErrorEvent = Event<TCCTalkAcceptor & /*sender*/, TAcceptorError /*error*/>;
    using TNotifyEvent = Event<TCCTalkAcceptor & /*sender*/>;

    static constexpr int DefaultRestartInterval = 8000;
    static constexpr int DefaultReplyTimeout = 5000;
    static constexpr int DefaultPollInterval = 200;
    // A device answers a poll within milliseconds; a poll left unanswered this long is sent again.
    static constexpr int DefaultPollReplyTimeout = 150;
    static constexpr int DefaultPollRetries = 3;
    static constexpr int DefaultInhibitCheckInterval = 5000;

    explicit TCCTalkAcceptor(QObject *owner = nullptr);
    ~TCCTalkAcceptor() override;

    // Every channel enabled instead of the configured ones, and no restart after a stop.
    bool Testmode() const { return m_testmode; }
    void setTestmode(bool on) { m_testmode = on; }
    TvnAcceptorType AcceptorType() const { return m_type; }
    void setAcceptorType(TvnAcceptorType type);
    QString Port() const { return m_portName; }
    void setPort(const QString &name);
    bool Active() const { return m_active; }
    void setActive(bool active);
    // Per channel "-1" (enabled) or anything else, separated by '|'; item 1 is channel 1.
    QString EnabledCanals() const { return m_enabledCanals; }
    void setEnabledCanals(const QString &canals) { m_enabledCanals = canals; }
    // Per channel its money value as a decimal in the system's number format, separated by '|'.
    QString AmountCanals() const { return m_amountCanals; }
    void setAmountCanals(const QString &amounts) { m_amountCanals = amounts; }

    int RestartInterval() const { return m_restartTimer.interval(); }
    void setRestartInterval(int ms) { m_restartTimer.setInterval(ms); }
    // How long a set-up command may go unanswered before the device counts as failed.
    int ReplyTimeout() const { return m_replyTimeout; }
    void setReplyTimeout(int ms) { m_replyTimeout = ms; }
    // How long a poll (or a status request) may go unanswered before it is sent again, and how
    // many times it is sent again before the device counts as gone.
    int PollReplyTimeout() const { return m_pollReplyTimeout; }
    void setPollReplyTimeout(int ms) { m_pollReplyTimeout = ms; }
    int PollRetries() const { return m_pollRetries; }
    void setPollRetries(int retries) { m_pollRetries = std::max(0, retries); }
    // How often the device's inhibit status is read back while polling, to notice a reset that
    // its event counter cannot show (say two resets in a row). 0: never.
    int InhibitCheckInterval() const { return m_inhibitCheckInterval; }
    void setInhibitCheckInterval(int ms) { m_inhibitCheckInterval = ms; }
    // Time from the start of one poll to the start of the next, as the device asked for.
    int PollInterval() const { return m_pollInterval; }
    bool Running() const { return m_running; }

    // The device's event counter up to which its events have been handled; -1 when unknown, and
    // then the next poll only reads it. While OnCreditCanal and OnCreditAmount run it is the
    // counter of the event being credited, so an owner that stores it with the money can resume
    // from there after a restart of the program. A new port or device type forgets it.
    int EventCounter() const { return m_lastCounter; }
    void setEventCounter(int counter);

    TAcceptorCreditEvent OnCreditAmount{lcPayment, "OnCreditAmount"};
    TAcceptorCanalEvent OnCreditCanal{lcPayment, "OnCreditCanal"};
    // The events up to this counter are handled (after the credit events they brought): an owner
    // that keeps it can resume there after a crash, even when no money came with it.
    TAcceptorCanalEvent OnEventCounter{lcPayment, "OnEventCounter"};
    // The counter moved further than the device buffers: this many events (coins or notes the
    // device may have taken) were overwritten before anyone read them. Raised before the credits
    // of the events still in the buffer, followed by OnError(aeReadCredit).
    TAcceptorCountEvent OnEventsLost{lcPayment, "OnEventsLost"};
    TAcceptorErrorEvent OnError{lcPayment, "OnError"};
    TNotifyEvent OnStart{lcPayment, "OnStart"};
    TNotifyEvent OnStop{lcPayment, "OnStop"};

    void Loaded() override;

    std::uint8_t DeviceAddress() const;
    // The two inhibit mask bytes for channels 1-8 and 9-16.
    static std::array<std::uint8_t, 2> ChannelMasks(const QString &enabledCanals);
    // The value of a channel; 0 for channel 0, a missing item or one that is no number.
    static Currency ChannelAmount(const QString &amountCanals, int canal);
    // The poll interval a polling-priority reply asks for: the current one for units it does not
    // know; nothing when the reply is unusable.
    static std::optional<int> PollIntervalFromPriority(const TCCTalkData &reply, int currentInterval);

private:
    enum class Step {
        None, Inhibit, MasterInhibit, OperatingMode, PollingPriority, ReadEvents, InhibitStatus,
        MasterInhibitStatus, Disable
    };

    void StartSequence();
    void ClosePort();
    // The port reported an error: it is closed and the driver starts over on its interval.
    void PortFault();
    void Stop();
    void Fail(TAcceptorError error);
    // A fault while the device may be enabled: it is told to take nothing until the restart.
    void StopAndInhibit();
    void Send(Step step, std::uint8_t header, TCCTalkData data = {});
    void SendInhibit();
    void SendReadEvents();
    void SendDisable();
    QByteArray DisableFrame() const;
    void ReadPort();
    void HandleMessage(const TCCTalkMessage &message);
    void HandleRefusal(const TCCTalkMessage &message);
    void StartPolling();
    void ProcessEvents(const TCCTalkData &data);
    // Events handled oldest first; false when one of them shows that the device reset itself.
    bool HandleEvent(std::uint8_t resultA, std::uint8_t resultB);
    void CreditCanal(int canal);
    void CheckInhibitStatus(const TCCTalkData &reply);
    void StatusUnknown();
    void Rearm(const char *reason);
    void ContinuePolling();
    void ReplyTimerExpired();
    std::array<std::uint8_t, 2> WantedMasks() const;
    QString DeviceName() const;

    bool m_testmode = false;
    TvnAcceptorType m_type = atCoinAcceptor;
    QString m_portName = QStringLiteral("COM3");
    bool m_active = false;
    QString m_enabledCanals;
    QString m_amountCanals;
    int m_replyTimeout = DefaultReplyTimeout;
    int m_pollReplyTimeout = DefaultPollReplyTimeout;
    int m_pollRetries = DefaultPollRetries;
    int m_inhibitCheckInterval = DefaultInhibitCheckInterval;
    int m_pollInterval = DefaultPollInterval;

    std::unique_ptr<QSerialPort> m_port;
    bool m_running = false;
    // After a device reset: the channels are being enabled again while polling goes on.
    bool m_rearming = false;
    Step m_lastStep = Step::None;
    int m_lastCounter = -1;
    int m_retriesLeft = 0;
    // An inhibited coin of unknown type: the inhibit status is read back at the next poll.
    bool m_checkSoon = false;
    bool m_checkingRefusal = false; // the status request under way is for such a coin
    // Devices that do not answer the status requests are not asked again until the next start.
    bool m_statusAnswered = true;
    int m_unansweredChecks = 0;
    QElapsedTimer m_sincePoll;
    QElapsedTimer m_sinceCheck;
    CCTalkReceiveQueue m_queue;
    QTimer m_restartTimer;
    QTimer m_pollTimer;
    QTimer m_replyTimer;
    QTimer m_readPollTimer; // while a reply is awaited, where the port's notice is not enough
};

} // namespace quaylo
