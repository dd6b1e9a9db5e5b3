#include "payment/TCCTalkAcceptor.h"

#include "core/Events.h"

#include <QSerialPort>

#include <algorithm>
#include <climits>
#include <vector>

namespace quaylo {

namespace {

// Milliseconds per polling-priority unit; 8 (months) and 9 (years) as 30 and 365 days.
constexpr std::array<qint64, 10> kUnitMs{0, 1, 10, 1000, 60'000, 3'600'000, 86'400'000, 604'800'000,
                                         2'592'000'000, 31'536'000'000};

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
    m_pollTimer.setInterval(DefaultPollInterval);
    m_pollTimer.setSingleShot(true);
    m_replyTimer.setInterval(DefaultReplyTimeout);
    m_replyTimer.setSingleShot(true);
    connect(&m_restartTimer, &QTimer::timeout, this, [this] { StartSequence(); });
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        if (m_running)
            SendReadEvents();
    });
    connect(&m_replyTimer, &QTimer::timeout, this, [this] { ReplyTimerExpired(); });
}

TCCTalkAcceptor::~TCCTalkAcceptor()
{
    // A device left enabled would take coins that nobody counts.
    if (m_port && m_port->isOpen()) {
        SendDisable();
        m_port->waitForBytesWritten(100);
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
    const bool wasOpen = m_port && m_port->isOpen();
    Stop();
    // Switched off, the device must stop taking money: nobody polls it until the next start.
    if (wasOpen)
        SendDisable();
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
        Fail(aeComPort);
        return;
    }
    connect(m_port.get(), &QSerialPort::readyRead, this, [this] { ReadPort(); });
    SendInhibit();
}

void TCCTalkAcceptor::Stop()
{
    m_running = false;
    m_rearming = false;
    m_pollTimer.stop();
    m_replyTimer.stop();
    swallowExceptions([this] { raiseEvent(OnStop, *this); });
    if (m_active && !m_testmode)
        m_restartTimer.start();
}

void TCCTalkAcceptor::Fail(TAcceptorError error)
{
    if (error != aeReadCredit)
        Stop();
    swallowExceptions([this, error] { raiseEvent(OnError, *this, error); });
}

void TCCTalkAcceptor::Send(Step step, std::uint8_t header, TCCTalkData data)
{
    m_lastStep = step;
    m_replyTimer.start();
    if (!m_port || !m_port->isOpen()) {
        Fail(aeComPort);
        return;
    }
    // Whatever is still on the line belongs to an earlier exchange.
    m_port->clear();
    m_queue.clear();
    const QByteArray bytes = TCCTalkMessage::make(DeviceAddress(), cctalk::HostAddress, header, std::move(data)).bytes();
    if (m_port->write(bytes) != bytes.size())
        Fail(aeComPort);
}

void TCCTalkAcceptor::SendInhibit()
{
    const auto masks = m_testmode ? std::array<std::uint8_t, 2>{255, 255} : ChannelMasks(m_enabledCanals);
    Send(Step::Inhibit, cctalk::HeaderModifyInhibitStatus, {masks[0], masks[1]});
}

void TCCTalkAcceptor::SendReadEvents()
{
    Send(Step::ReadEvents, m_type == atCoinAcceptor ? cctalk::HeaderReadBufferedCredit : cctalk::HeaderReadBufferedBillEvents);
}

void TCCTalkAcceptor::SendDisable()
{
    // Best effort: the driver is off, so a failure has nobody to report to.
    m_lastStep = Step::Disable;
    m_port->clear();
    m_queue.clear();
    m_port->write(TCCTalkMessage::make(DeviceAddress(), cctalk::HostAddress, cctalk::HeaderModifyInhibitStatus, {0, 0}).bytes());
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
            Stop();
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
    m_replyTimer.stop();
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
        if (const auto interval = PollIntervalFromPriority(message.Data, m_pollTimer.interval())) {
            m_pollTimer.setInterval(*interval);
            StartPolling();
        } else {
            Fail(aeDevice);
        }
        break;
    case Step::ReadEvents:
        ProcessEvents(message.Data);
        break;
    case Step::None:
    case Step::Disable:
        break;
    }
}

void TCCTalkAcceptor::StartPolling()
{
    m_running = true;
    m_restartTimer.stop();
    m_replyTimer.stop();
    SendReadEvents();
    swallowExceptions([this] { raiseEvent(OnStart, *this); });
}

void TCCTalkAcceptor::ProcessEvents(const TCCTalkData &data)
{
    const int before = m_lastCounter;
    bool deviceReset = false;
    if (data.size() > 2) {
        const int counter = data[0];
        if (m_lastCounter < 0) {
            // Events buffered before we knew the device were credited by someone else, or never.
            m_lastCounter = counter;
        } else if (counter == 0 && m_lastCounter != 0) {
            // The device was powered up or reset: its buffer is empty and its channels inhibited.
            m_lastCounter = 0;
            deviceReset = true;
        } else if (counter != m_lastCounter) {
            const int pairs = static_cast<int>((data.size() - 1) / 2);
            const int fresh = std::min(counterDistance(m_lastCounter, counter), pairs);
            for (int i = fresh - 1; i >= 0; --i) {
                m_lastCounter = counterBefore(counter, i);
                const int resultA = data[static_cast<std::size_t>(1 + 2 * i)];
                if (resultA != 0)
                    CreditCanal(resultA);
                else
                    Fail(aeReadCredit);
            }
            m_lastCounter = counter;
        }
    }
    if (m_lastCounter != before)
        swallowExceptions([this] { raiseEvent(OnEventCounter, *this, m_lastCounter); });
    if (deviceReset && m_running) {
        m_rearming = true;
        SendInhibit();
        return;
    }
    ContinuePolling();
}

void TCCTalkAcceptor::CreditCanal(int canal)
{
    swallowExceptions([this, canal] { raiseEvent(OnCreditCanal, *this, canal); });
    const Currency amount = ChannelAmount(m_amountCanals, canal);
    if (amount != Currency())
        swallowExceptions([this, amount] { raiseEvent(OnCreditAmount, *this, amount); });
}

void TCCTalkAcceptor::ContinuePolling()
{
    m_rearming = false;
    if (m_active && m_running)
        m_pollTimer.start();
}

void TCCTalkAcceptor::ReplyTimerExpired()
{
    if (m_lastStep == Step::PollingPriority) {
        // Not every device answers this request; the common interval serves then.
        m_pollTimer.setInterval(DefaultPollInterval);
        StartPolling();
        return;
    }
    Fail(aeDevice);
}

} // namespace quaylo
