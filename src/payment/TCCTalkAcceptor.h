#pragma once

#include "core/Component.h"
#include "core/Currency.h"
#include "payment/CCTalkReceiveQueue.h"

#include <QString>
#include <QTimer>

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
// every newly accepted coin or note. Every fault closes down and starts over after RestartInterval.
class TCCTalkAcceptor : public Component
{
public:
    using TAcceptorCreditEvent = std::function<void(TCCTalkAcceptor &sender, Currency amount)>;
    using TAcceptorCanalEvent = std::function<void(TCCTalkAcceptor &sender, int canal)>;
    using TAcceptorErrorEvent = std::function<void(TCCTalkAcceptor &sender, TAcceptorError error)>;
    using TNotifyEvent = std::function<void(TCCTalkAcceptor &sender)>;

    static constexpr int DefaultRestartInterval = 8000;
    static constexpr int DefaultReplyTimeout = 5000;
    static constexpr int DefaultPollInterval = 200;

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
    int ReplyTimeout() const { return m_replyTimer.interval(); }
    void setReplyTimeout(int ms) { m_replyTimer.setInterval(ms); }
    int PollInterval() const { return m_pollTimer.interval(); }
    bool Running() const { return m_running; }

    // The device's event counter up to which its events have been handled; -1 when unknown, and
    // then the next poll only reads it. While OnCreditCanal and OnCreditAmount run it is the
    // counter of the event being credited, so an owner that stores it with the money can resume
    // from there after a restart of the program. A new port or device type forgets it.
    int EventCounter() const { return m_lastCounter; }
    void setEventCounter(int counter);

    TAcceptorCreditEvent OnCreditAmount;
    TAcceptorCanalEvent OnCreditCanal;
    // The events up to this counter are handled (after the credit events they brought): an owner
    // that keeps it can resume there after a crash, even when no money came with it.
    TAcceptorCanalEvent OnEventCounter;
    TAcceptorErrorEvent OnError;
    TNotifyEvent OnStart;
    TNotifyEvent OnStop;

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
    enum class Step { None, Inhibit, MasterInhibit, OperatingMode, PollingPriority, ReadEvents, Disable };

    void StartSequence();
    void ClosePort();
    void Stop();
    void Fail(TAcceptorError error);
    void Send(Step step, std::uint8_t header, TCCTalkData data = {});
    void SendInhibit();
    void SendReadEvents();
    void SendDisable();
    void ReadPort();
    void HandleMessage(const TCCTalkMessage &message);
    void StartPolling();
    void ProcessEvents(const TCCTalkData &data);
    void CreditCanal(int canal);
    void ContinuePolling();
    void ReplyTimerExpired();

    bool m_testmode = false;
    TvnAcceptorType m_type = atCoinAcceptor;
    QString m_portName = QStringLiteral("COM3");
    bool m_active = false;
    QString m_enabledCanals;
    QString m_amountCanals;

    std::unique_ptr<QSerialPort> m_port;
    bool m_running = false;
    // After a device reset: the channels are being enabled again while polling goes on.
    bool m_rearming = false;
    Step m_lastStep = Step::None;
    int m_lastCounter = -1;
    CCTalkReceiveQueue m_queue;
    QTimer m_restartTimer;
    QTimer m_pollTimer;
    QTimer m_replyTimer;
};

} // namespace quaylo
