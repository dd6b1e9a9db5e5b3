#include "payment/TCCTalkAcceptor.h"

#include "core/Events.h"
#include "payment/PaymentLog.h"
#include "platform/SerialPorts.h"

#include <QPointer>
#include <QSerialPort>

#include <chrono>
#include <climits>
#include <string_view>
#include <vector>

namespace quaylo {

namespace {

// Milliseconds per polling-priority unit; 8 (months) and 9 (years) as 30 and 365 days.
constexpr std::array<qint64, 10> kUnitMs{0, 1, 10, 1000, 60'000, 3'600'000, 86'400'000, 604'800'000,
                                         2'592'000'000, 31'536'000'000};

// A device that leaves this many status requests in a row unanswered does not know them.
constexpr int kStatusRequestsTried = 3;

// Counters run 1..255 and then continue at 1.
int counterDistance(int from, int to)
{
    return to >= from ? to - from : to + 255 - from;
}

// The counter of the event `stepsBack` events before the one with counter `newest`.
int counterBefore(int newest, int stepsBack)
{
    return ((newest - 1 - stepsBack) % 255 + 255) % 255 + 1;
}

} // namespace

TCCTalkAcceptor::TCCTalkAcceptor(QObject *owner) : Component(owner)
{
    m_restartTimer.setInterval(DefaultRestartInterval);
    m_restartTimer.setSingleShot(true);
    m_pollTimer.setSingleShot(true);
    // A coarse timer may fire a little early or late; a poll late by 5 % delays every coin.
    m_pollTimer.setTimerType(Qt::PreciseTimer);
    m_replyTimer.setSingleShot(true);
    connect(&m_restartTimer, &QTimer::timeout, this, [this] { StartSequence(); });
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        if (m_running)
            SendReadEvents();
    });
    connect(&m_replyTimer, &QTimer::timeout, this, [this] { ReplyTimerExpired(); });
    m_readPollTimer.setInterval(platform::serialReadPollInterval());
    connect(&m_readPollTimer, &QTimer::timeout, this, [this] {
        if (!m_port || !m_replyTimer.isActive()) {
            m_readPollTimer.stop();
            return;
        }
        // Starts a read of what has arrived (QSerialPort reads on a change of its buffer's size).
        m_port->setReadBufferSize(m_port->readBufferSize());
    });
}

TCCTalkAcceptor::~TCCTalkAcceptor()
{
    // A device left enabled would take coins that nobody counts. Written past the port's queue,
    // which only the event loop empties; QSerialPort's own wait can crash on Windows.
    if (m_port && m_port->isOpen()) {
        m_port->clear();
        const QByteArray disable = DisableFrame();
        if (!platform::writeSerialNow(platform::serialHandle(m_port->handle()),
                                      std::string_view(disable.constData(), static_cast<std::size_t>(disable.size())),
                                      std::chrono::milliseconds(100)))
            qCWarning(lcPayment).noquote() << DeviceName() << "may still take coins: its disable command was not sent";
    }
    ClosePort();
}

void TCCTalkAcceptor::setAcceptorType(TvnAcceptorType type)
{
    if (type != m_type)
        m_lastCounter = -1;
    m_type = type;
}

void TCCTalkAcceptor::setPort(const QString &name)
{
    if (name != m_portName)
        m_lastCounter = -1;
    m_portName = name;
}

void TCCTalkAcceptor::setEventCounter(int counter)
{
    m_lastCounter = std::clamp(counter, -1, 255);
}

void TCCTalkAcceptor::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (isLoading())
        return;
    if (active) {
        StartSequence();
        return;
    }
    m_restartTimer.stop();
    // Switched off, the device must stop taking money: nobody polls it until the next start.
    StopAndInhibit();
}

void TCCTalkAcceptor::Loaded()
{
    Component::Loaded();
    if (m_active)
        StartSequence();
}

std::uint8_t TCCTalkAcceptor::DeviceAddress() const
{
    return m_type == atCoinAcceptor ? cctalk::CoinAcceptorAddress : cctalk::BillValidatorAddress;
}

QString TCCTalkAcceptor::DeviceName() const
{
    return QStringLiteral("%1 on %2").arg(m_type == atCoinAcceptor ? QLatin1String("coin acceptor") : QLatin1String("note validator"),
                                          m_portName);
}

std::array<std::uint8_t, 2> TCCTalkAcceptor::ChannelMasks(const QString &enabledCanals)
{
    std::array<std::uint8_t, 2> masks{0, 0};
    const QStringList items = enabledCanals.split(u'|');
    for (qsizetype i = 0; i < std::min<qsizetype>(items.size(), 16); ++i) {
        if (items[i].trimmed() == QLatin1String("-1"))
            masks[static_cast<std::size_t>(i / 8)] |= static_cast<std::uint8_t>(1U << (i % 8));
    }
    return masks;
}

std::array<std::uint8_t, 2> TCCTalkAcceptor::WantedMasks() const
{
    return m_testmode ? std::array<std::uint8_t, 2>{255, 255} : ChannelMasks(m_enabledCanals);
}

Currency TCCTalkAcceptor::ChannelAmount(const QString &amountCanals, int canal)
{
    const QStringList items = amountCanals.split(u'|');
    if (canal < 1 || canal > items.size())
        return {};
    return Currency::fromText(items[canal - 1].trimmed()).value_or(Currency());
}

std::optional<int> TCCTalkAcceptor::PollIntervalFromPriority(const TCCTalkData &reply, int currentInterval)
{
    if (!reply.empty() && reply[0] == 0)
        return DefaultPollInterval;
    if (reply.size() != 2)
        return std::nullopt;
    const std::uint8_t units = reply[0];
    if (units >= kUnitMs.size())
        return currentInterval;
    // A device may ask for more than a timer holds; polling more often never loses credits.
    return static_cast<int>(std::min<qint64>(kUnitMs[units] * reply[1], INT_MAX));
}

void TCCTalkAcceptor::ClosePort()
{
    m_running = false;
    m_rearming = false;
    m_pollTimer.stop();
    m_replyTimer.stop();
    if (m_port) {
        m_port->disconnect(this);
        m_port->close();
        m_port.reset();
    }
    m_queue.clear();
}

void TCCTalkAcceptor::StartSequence()
{
    m_restartTimer.stop();
    ClosePort();
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(m_portName);
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite) || !m_port->isOpen()) {
        qCWarning(lcPayment).noquote() << DeviceName() << "cannot be opened:" << m_port->errorString();
        ClosePort();
        Fail(aeComPort);
        return;
    }
    connect(m_port.get(), &QSerialPort::readyRead, this, [this] { ReadPort(); });
    // A port in error keeps signalling (a hung-up line fails every write at once), so it is
    // closed rather than used again.
    connect(m_port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
            PortFault();
    });
    m_statusAnswered = true;
    m_unansweredChecks = 0;
    m_checkSoon = false;
    SendInhibit();
}

void TCCTalkAcceptor::PortFault()
{
    // Later, from the event loop: the port must not be freed inside one of its own calls.
    const QPointer<QSerialPort> port = m_port.get();
    QMetaObject::invokeMethod(
        this,
        [this, port] {
            if (!port || port != m_port.get())
                return; // closed already
            qCWarning(lcPayment).noquote() << DeviceName() << "line failed:" << port->errorString();
            ClosePort();
            if (m_active)
                Fail(aeComPort);
        },
        Qt::QueuedConnection);
}

void TCCTalkAcceptor::Stop()
{
    m_running = false;
    m_rearming = false;
    m_pollTimer.stop();
    m_replyTimer.stop();
    raiseEvent(OnStop, *this);
    if (m_active && !m_testmode)
        m_restartTimer.start();
}

void TCCTalkAcceptor::StopAndInhibit()
{
    const bool open = m_port && m_port->isOpen();
    Stop();
    if (open)
        SendDisable();
}

void TCCTalkAcceptor::Fail(TAcceptorError error)
{
    if (error != aeReadCredit) {
        qCWarning(lcPayment).noquote() << DeviceName() << (error == aeComPort ? "port error" : "device error")
                                       << (m_active && !m_testmode ? QStringLiteral("- starting again in %1 ms").arg(RestartInterval())
                                                                   : QString());
        StopAndInhibit();
    }
    raiseEvent(OnError, *this, error);
}

void TCCTalkAcceptor::Send(Step step, std::uint8_t header, TCCTalkData data)
{
    m_lastStep = step;
    if (!m_port || !m_port->isOpen()) {
        Fail(aeComPort);
        return;
    }
    // Whatever is still on the line belongs to an earlier exchange.
    m_port->clear();
    m_queue.clear();
    const QByteArray bytes = TCCTalkMessage::make(DeviceAddress(), cctalk::HostAddress, header, std::move(data)).bytes();
    if (m_port->write(bytes) != bytes.size()) {
        PortFault();
        return;
    }
    const bool quickReply = step == Step::ReadEvents || step == Step::InhibitStatus || step == Step::MasterInhibitStatus;
    m_replyTimer.start(quickReply ? m_pollReplyTimeout : m_replyTimeout);
    if (m_readPollTimer.interval() > 0)
        m_readPollTimer.start();
}

void TCCTalkAcceptor::SendInhibit()
{
    const auto masks = WantedMasks();
    Send(Step::Inhibit, cctalk::HeaderModifyInhibitStatus, {masks[0], masks[1]});
}

void TCCTalkAcceptor::SendReadEvents()
{
    m_pollTimer.stop();
    m_sincePoll.start();
    Send(Step::ReadEvents, m_type == atCoinAcceptor ? cctalk::HeaderReadBufferedCredit : cctalk::HeaderReadBufferedBillEvents);
}

void TCCTalkAcceptor::SendDisable()
{
    // Best effort: the driver is off, so a failure has nobody to report to.
    m_lastStep = Step::Disable;
    m_port->clear();
    m_queue.clear();
    m_port->write(DisableFrame());
}

QByteArray TCCTalkAcceptor::DisableFrame() const
{
    return TCCTalkMessage::make(DeviceAddress(), cctalk::HostAddress, cctalk::HeaderModifyInhibitStatus, {0, 0})
        .bytes();
}

void TCCTalkAcceptor::ReadPort()
{
    if (!m_port)
        return;
    m_queue.append(m_port->readAll());
    // Every frame of this read is handled, even when handling one sends the next command.
    std::vector<TCCTalkMessage> frames;
    while (auto frame = m_queue.takeFrame())
        frames.push_back(std::move(*frame));
    for (const TCCTalkMessage &frame : frames) {
        if (!frame.checksumValid()) {
            // A corrupted line: start over rather than act on anything else it delivered.
            qCWarning(lcPayment).noquote() << DeviceName() << "sent a frame with a wrong checksum; starting again in"
                                           << RestartInterval() << "ms";
            StopAndInhibit();
            return;
        }
        HandleMessage(frame);
    }
}

void TCCTalkAcceptor::HandleMessage(const TCCTalkMessage &message)
{
    // Our own frames echoed by the line, and other devices' traffic.
    if (message.Destination != cctalk::HostAddress || message.Source != DeviceAddress())
        return;
    if (m_lastStep == Step::None || m_lastStep == Step::Disable)
        return;
    m_replyTimer.stop();
    if (message.Header != cctalk::HeaderAck) {
        HandleRefusal(message);
        return;
    }
    switch (m_lastStep) {
    case Step::Inhibit:
        if (m_type == atBillAcceptor)
            Send(Step::MasterInhibit, cctalk::HeaderModifyMasterInhibit, {1});
        else if (m_rearming)
            ContinuePolling();
        else
            Send(Step::PollingPriority, cctalk::HeaderRequestPollingPriority);
        break;
    case Step::MasterInhibit:
        Send(Step::OperatingMode, cctalk::HeaderModifyBillOperatingMode, {0});
        break;
    case Step::OperatingMode:
        if (m_rearming)
            ContinuePolling();
        else
            Send(Step::PollingPriority, cctalk::HeaderRequestPollingPriority);
        break;
    case Step::PollingPriority:
        if (const auto interval = PollIntervalFromPriority(message.Data, m_pollInterval)) {
            m_pollInterval = *interval;
            StartPolling();
        } else {
            qCWarning(lcPayment).noquote() << DeviceName() << "gave an unusable polling priority";
            Fail(aeDevice);
        }
        break;
    case Step::ReadEvents:
        ProcessEvents(message.Data);
        break;
    case Step::InhibitStatus:
    case Step::MasterInhibitStatus:
        m_unansweredChecks = 0;
        CheckInhibitStatus(message.Data);
        break;
    case Step::None:
    case Step::Disable:
        break;
    }
}

void TCCTalkAcceptor::HandleRefusal(const TCCTalkMessage &message)
{
    if (m_lastStep == Step::InhibitStatus || m_lastStep == Step::MasterInhibitStatus) {
        // Reading the status back is optional: a device that refuses it is not asked again.
        m_statusAnswered = false;
        StatusUnknown();
        return;
    }
    // A NAK (or BUSY) means the device did not do it: the channels may not be what we set.
    qCWarning(lcPayment).noquote() << DeviceName() << "refused a command (reply header" << message.Header << ")";
    Fail(aeDevice);
}

void TCCTalkAcceptor::StartPolling()
{
    m_running = true;
    m_restartTimer.stop();
    m_replyTimer.stop();
    m_retriesLeft = m_pollRetries;
    m_sinceCheck.start();
    SendReadEvents();
    raiseEvent(OnStart, *this);
}

void TCCTalkAcceptor::ProcessEvents(const TCCTalkData &data)
{
    m_retriesLeft = m_pollRetries;
    const int before = m_lastCounter;
    bool deviceReset = false;
    if (data.size() > 2) {
        const int counter = data[0];
        const int pairs = static_cast<int>((data.size() - 1) / 2);
        if (m_lastCounter < 0) {
            // Events buffered before we knew the device were credited by someone else, or never.
            m_lastCounter = counter;
        } else if (counter == 0 && m_lastCounter != 0) {
            // The device was powered up or reset: its buffer is empty and its channels inhibited.
            m_lastCounter = 0;
            deviceReset = true;
        } else if (counter != m_lastCounter) {
            int fresh = counterDistance(m_lastCounter, counter);
            // Backwards by more than the buffer can hold, with a buffer that ends after `counter`
            // events: the device restarted and counted from 0 again.
            const auto emptyFrom = [&data, pairs](int pair) {
                for (int i = pair; i < pairs; ++i) {
                    if (data[1 + 2 * static_cast<std::size_t>(i)] != 0
                        || data[2 + 2 * static_cast<std::size_t>(i)] != 0)
                        return false;
                }
                return true;
            };
            if (counter < m_lastCounter && fresh > pairs && counter <= pairs && emptyFrom(counter)) {
                deviceReset = true;
                fresh = counter;
            }
            const int lost = fresh - pairs;
            if (lost > 0) {
                qCWarning(lcPayment).noquote() << DeviceName() << lost << "events lost: the counter moved from" << m_lastCounter
                                               << "to" << counter << "between two polls";
                raiseEvent(OnEventsLost, *this, lost);
                raiseEvent(OnError, *this, aeReadCredit);
            }
            for (int i = std::min(fresh, pairs) - 1; i >= 0; --i) {
                m_lastCounter = counterBefore(counter, i);
                if (!HandleEvent(data[1 + 2 * static_cast<std::size_t>(i)], data[2 + 2 * static_cast<std::size_t>(i)]))
                    deviceReset = true;
            }
            m_lastCounter = counter;
        }
    }
    if (m_lastCounter != before)
        raiseEvent(OnEventCounter, *this, m_lastCounter);
    if (deviceReset && m_running) {
        Rearm("reset itself");
        return;
    }
    ContinuePolling();
}

bool TCCTalkAcceptor::HandleEvent(std::uint8_t resultA, std::uint8_t resultB)
{
    if (resultA != 0) {
        CreditCanal(resultA);
        return true;
    }
    Fail(aeReadCredit);
    const auto masks = WantedMasks();
    const auto enabled = [&masks](int channel) {
        const auto bit = static_cast<unsigned>(channel - 1);
        return channel >= 1 && channel <= 16 && (masks[bit / 8] & (1U << (bit % 8))) != 0;
    };
    if (m_type == atCoinAcceptor) {
        // A coin of a type we enabled refused as inhibited: the device forgot our settings.
        if (resultB >= cctalk::CoinInhibitedFirstType && resultB <= cctalk::CoinInhibitedLastType)
            return !enabled(resultB - cctalk::CoinInhibitedFirstType + 1);
        if (resultB == cctalk::CoinInhibited)
            m_checkSoon = true;
        return true;
    }
    // We always lift the master inhibit; a validator that reports it active has reset.
    if (resultB == cctalk::BillMasterInhibited)
        return false;
    if (resultB == cctalk::BillInhibited)
        m_checkSoon = true;
    return true;
}

void TCCTalkAcceptor::CreditCanal(int canal)
{
    raiseEvent(OnCreditCanal, *this, canal);
    const Currency amount = ChannelAmount(m_amountCanals, canal);
    if (amount != Currency())
        raiseEvent(OnCreditAmount, *this, amount);
}

void TCCTalkAcceptor::CheckInhibitStatus(const TCCTalkData &reply)
{
    if (m_lastStep == Step::InhibitStatus) {
        const auto masks = WantedMasks();
        if (reply.size() < 2) {
            m_statusAnswered = false;
            StatusUnknown();
            return;
        }
        if (reply[0] != masks[0] || reply[1] != masks[1]) {
            Rearm("lost its inhibit settings");
            return;
        }
        if (m_type == atBillAcceptor) {
            Send(Step::MasterInhibitStatus, cctalk::HeaderRequestMasterInhibitStatus);
            return;
        }
    } else if (reply.empty()) {
        m_statusAnswered = false;
        StatusUnknown();
        return;
    } else if ((reply[0] & 1U) == 0) {
        Rearm("has its master inhibit on");
        return;
    }
    ContinuePolling();
}

void TCCTalkAcceptor::StatusUnknown()
{
    // A check for a refused coin that got no answer: the settings go out again to be sure.
    if (m_checkingRefusal)
        Rearm("refused money as inhibited");
    else
        ContinuePolling();
}

void TCCTalkAcceptor::Rearm(const char *reason)
{
    qCWarning(lcPayment).noquote() << DeviceName() << reason << "- enabling its channels again";
    m_checkSoon = false;
    m_checkingRefusal = false;
    m_rearming = true;
    SendInhibit();
}

void TCCTalkAcceptor::ContinuePolling()
{
    m_rearming = false;
    if (!m_active || !m_running)
        return;
    if (m_checkSoon && !m_statusAnswered) {
        // The device cannot tell us its settings: sending them again costs one exchange.
        Rearm("refused money as inhibited");
        return;
    }
    // The check goes into the wait after a poll, so the next poll still comes on time.
    if (m_statusAnswered && (m_checkSoon || (m_inhibitCheckInterval > 0 && m_sinceCheck.elapsed() >= m_inhibitCheckInterval))) {
        m_checkingRefusal = m_checkSoon;
        m_checkSoon = false;
        m_sinceCheck.start();
        Send(Step::InhibitStatus, cctalk::HeaderRequestInhibitStatus);
        return;
    }
    // The interval runs from the start of the last poll, so the time on the line is part of it.
    const qint64 wait = m_pollInterval - m_sincePoll.elapsed();
    if (wait <= 0)
        SendReadEvents();
    else
        m_pollTimer.start(static_cast<int>(wait));
}

void TCCTalkAcceptor::ReplyTimerExpired()
{
    switch (m_lastStep) {
    case Step::PollingPriority:
        // Not every device answers this request; the common interval serves then.
        m_pollInterval = DefaultPollInterval;
        StartPolling();
        return;
    case Step::ReadEvents:
        // The device keeps its events until they are read, so asking again is safe.
        if (m_retriesLeft > 0) {
            --m_retriesLeft;
            qCDebug(lcPayment).noquote() << DeviceName() << "left a poll unanswered; asking again";
            SendReadEvents();
            return;
        }
        qCWarning(lcPayment).noquote() << DeviceName() << "answers no polls";
        Fail(aeDevice);
        return;
    case Step::InhibitStatus:
    case Step::MasterInhibitStatus:
        if (++m_unansweredChecks >= kStatusRequestsTried) {
            qCInfo(lcPayment).noquote() << DeviceName() << "does not report its inhibit status; not asking again";
            m_statusAnswered = false;
        }
        StatusUnknown();
        return;
    default:
        qCWarning(lcPayment).noquote() << DeviceName() << "did not answer within" << m_replyTimeout << "ms";
        Fail(aeDevice);
        return;
    }
}

} // namespace quaylo
