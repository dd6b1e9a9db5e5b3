#pragma once

#include "SimulatedDevice.h"

#include "payment/CCTalkReceiveQueue.h"
#include "platform/PseudoTerminal.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace quaylo::sim {

// One simulated device on a pseudo-terminal of its own: reads the host's frames, lets the device
// answer them, and plays the line's tricks (echo, delay, a lost or corrupted reply).
class SimulatedLine : public QObject
{
public:
    struct Options
    {
        bool echo = false;   // send the host's bytes back, as a single-wire bus does
        int replyDelayMs = 0;
    };

    // Throws std::runtime_error when no pseudo-terminal can be made.
    SimulatedLine(SimulatedDevice &device, Options options, QObject *parent = nullptr);

    QString devicePath() const;
    // Whether destroying this line hangs it up for the host, as pulling a USB adapter does.
    bool closingHangsUp() const { return m_line->closingHangsUp(); }
    SimulatedDevice &device() { return m_device; }

    // The next reply is not sent / is sent with a wrong checksum / is a NAK instead.
    void dropNextReply() { m_dropNext = true; }
    void corruptNextReply() { m_corruptNext = true; }
    void nakNextReply() { m_nakNext = true; }
    // The cable is out: the device neither hears the host nor answers, but still takes money.
    void setUnplugged(bool unplugged) { m_unplugged = unplugged; }
    bool unplugged() const { return m_unplugged; }

    // Every frame from the host, and every reply with what happened to it ("sent", "dropped",
    // "corrupted", "nak").
    std::function<void(const TCCTalkMessage &frame)> OnReceived;
    std::function<void(const TCCTalkMessage &reply, const QString &fate)> OnReplied;

private:
    void readHost();
    void answer(const TCCTalkMessage &request);
    void write(const QByteArray &bytes);

    SimulatedDevice &m_device;
    Options m_options;
    std::unique_ptr<platform::PseudoTerminal> m_line;
    std::unique_ptr<QSocketNotifier> m_notifier;
    CCTalkReceiveQueue m_queue;
    QElapsedTimer m_sinceLastByte;
    bool m_dropNext = false;
    bool m_corruptNext = false;
    bool m_nakNext = false;
    bool m_unplugged = false;
};

} // namespace quaylo::sim
