/*
 * Carries bytes between a host on a pseudo-terminal and one simulated device. Arriving bytes
 * gather in a queue until whole frames come out; each goes to the device, whose reply may be
 * dropped, altered or delayed before it is written back. The one-shot fault flags are spent only
 * on a request that the device answers.
 */
#include "SimulatedLine.h"

#include <QTimer>

#include <stdexcept>

namespace quaylo::sim {

namespace {
// A device drops a half-received frame after this long without a byte.
constexpr qint64 kInterByteTimeoutMs = 50;
constexpr int kPollMs = 2;
} // namespace

SimulatedLine::SimulatedLine(SimulatedDevice &device, Options options, QObject *parent)
    : QObject(parent), m_device(device), m_options(options)
{
    std::string error;
    m_line = platform::openPseudoTerminal(error);
    if (!m_line)
        throw std::runtime_error(error);
    if (m_line->readHandle() >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_line->readHandle(), QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readHost(); });
    } else {
        // Nothing to wait on: the line is looked at far more often than any host polls a device.
        auto *poll = new QTimer(this);
        poll->setTimerType(Qt::PreciseTimer);
        connect(poll, &QTimer::timeout, this, [this] { readHost(); });
        poll->start(kPollMs);
    }
}

QString SimulatedLine::devicePath() const
{
    return QString::fromStdString(m_line->devicePath());
}

void SimulatedLine::readHost()
{
    char buffer[512];
    const long n = m_line->read(buffer, sizeof buffer);
    if (n <= 0)
        return;
    // Checked after the read, so bytes sent while unplugged are consumed and lost instead of being
    // heard once the cable is back.
    if (m_unplugged)
        return;
    const QByteArray bytes(buffer, n);
    if (m_options.echo)
        write(bytes);
    // Without this, the bytes of an abandoned frame would be joined to the start of the next one.
    if (m_sinceLastByte.isValid() && m_sinceLastByte.elapsed() > kInterByteTimeoutMs)
        m_queue.clear();
    m_sinceLastByte.start();
    m_queue.append(bytes);
    while (const auto frame = m_queue.takeFrame()) {
        if (OnReceived)
            OnReceived(*frame);
        answer(*frame);
    }
}

void SimulatedLine::answer(const TCCTalkMessage &request)
{
    auto reply = m_device.handle(request);
    if (!reply)
        return;
    QString fate = QStringLiteral("sent");
    // One fault per reply: with drop and corrupt both set, this reply is dropped and the next one
    // corrupted.
    if (m_dropNext) {
        m_dropNext = false;
        fate = QStringLiteral("dropped");
    } else if (m_nakNext) {
        m_nakNext = false;
        reply = TCCTalkMessage::make(cctalk::HostAddress, m_device.address(), cctalk::HeaderNak);
        fate = QStringLiteral("nak");
    } else if (m_corruptNext) {
        m_corruptNext = false;
        // Adding 1 modulo 256 makes the checksum differ whatever it was; 255 becomes 0.
        reply->Checksum = static_cast<std::uint8_t>(reply->Checksum + 1);
        fate = QStringLiteral("corrupted");
    }
    if (OnReplied)
        OnReplied(*reply, fate);
    if (fate == QLatin1String("dropped"))
        return;
    const QByteArray bytes = reply->bytes();
    // The bytes are captured by value because reply is gone when the timer fires; with this as
    // context, destroying the line cancels the write.
    if (m_options.replyDelayMs > 0)
        QTimer::singleShot(m_options.replyDelayMs, this, [this, bytes] { write(bytes); });
    else
        write(bytes);
}

void SimulatedLine::write(const QByteArray &bytes)
{
    m_line->write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace quaylo::sim
