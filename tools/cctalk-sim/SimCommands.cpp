/*
 * Turns a line of operator text into calls on a simulated line or its device, and the outcome into
 * one JSON object. A run splits off the command word, settles which device is meant, reads an
 * optional number, then dispatches; bad input comes back as a commandError object. Line faults
 * such as drop and unplug go to the SimulatedLine, while money, errors and the counter go to the
 * device behind it. The state kept here is a list of borrowed line pointers and a quit flag, which
 * the caller checks after a run.
 */
#include "SimCommands.h"

#include <QJsonArray>

namespace quaylo::sim {

namespace {

QJsonObject failure(const QString &message)
{
    return {{QStringLiteral("event"), QStringLiteral("commandError")}, {QStringLiteral("message"), message}};
}

// The last case breaks out instead of returning, so the return after the switch serves it and the
// function yields a value on every path.
QString insertionName(SimulatedDevice::Insertion result)
{
    switch (result) {
    case SimulatedDevice::Insertion::Accepted:
        return QStringLiteral("accepted");
    case SimulatedDevice::Insertion::Inhibited:
        return QStringLiteral("inhibited");
    case SimulatedDevice::Insertion::MasterInhibited:
        return QStringLiteral("masterInhibited");
    case SimulatedDevice::Insertion::NoSuchChannel:
        break;
    }
    return QStringLiteral("noSuchChannel");
}

bool isDeviceName(const QString &word)
{
    return word == QLatin1String("coin") || word == QLatin1String("note") || word == QLatin1String("bill");
}

} // namespace

const char *const SimCommands::HelpText =
    "coin N | note N          a customer inserts a coin / note of type N (1-16)\n"
    "error [DEVICE] CODE      the device reports error or status CODE (result A 0, result B CODE)\n"
    "drop [DEVICE]            the next reply is not sent\n"
    "corrupt [DEVICE]         the next reply goes out with a wrong checksum\n"
    "nak [DEVICE]             the next reply is a NAK (the device did not do it)\n"
    "unplug [DEVICE]          the cable is out: nothing heard, nothing answered; coins still taken\n"
    "plug [DEVICE]            the cable is back\n"
    "power-cycle [DEVICE]     power lost and back: counter 0, every channel inhibited\n"
    "counter [DEVICE] N       set the event counter (0-255)\n"
    "status [DEVICE]          masks, master inhibit, counter\n"
    "quit\n"
    "DEVICE is coin or note; it may be left out when only one device runs.";

// An empty name matches only when exactly one line exists, so a bare "status" finds its device
// when one runs and yields null when two do. A given name is compared with the device's own,
// "coin" or "note", which is why "bill" is mapped first.
SimulatedLine *SimCommands::line(const QString &deviceName) const
{
    const QString wanted = deviceName == QLatin1String("bill") ? QStringLiteral("note") : deviceName;
    for (SimulatedLine *candidate : m_lines) {
        if (wanted.isEmpty() ? m_lines.size() == 1 : candidate->device().name() == wanted)
            return candidate;
    }
    return nullptr;
}

QJsonObject SimCommands::run(const QString &text)
{
    // Simplifying folds tabs and repeated blanks, so "  error   coin 5 " becomes error, coin, 5. A
    // blank line gives an empty object.
    QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    const QString command = words.takeFirst().toLower();
    // help and quit come before the device lookup, so they work however many lines run.
    if (command == QLatin1String("help"))
        return {{QStringLiteral("event"), QStringLiteral("help")}, {QStringLiteral("text"), QString::fromLatin1(HelpText)}};
    if (command == QLatin1String("quit")) {
        m_quit = true;
        return {{QStringLiteral("event"), QStringLiteral("quit")}};
    }

    // "coin 3" and "note 2" name the device first; the others may name it after the command.
    QString deviceName;
    if (isDeviceName(command))
        deviceName = command;
    else if (!words.isEmpty() && isDeviceName(words.front().toLower()))
        deviceName = words.takeFirst().toLower();
    SimulatedLine *target = line(deviceName);
    if (!target)
        return failure(deviceName.isEmpty() ? QStringLiteral("name the device: coin or note")
                                            : QStringLiteral("no %1 device runs").arg(deviceName));
    SimulatedDevice &device = target->device();
    QJsonObject out{{QStringLiteral("device"), device.name()}};

    // The command and any device word are already gone, so a number must be the only word left:
    // "error note 7" leaves just 7. With no word, several or a non-numeric one, numberOk is false.
    bool numberOk = words.size() == 1;
    const int number = numberOk ? words.front().toInt(&numberOk) : 0;
    if (isDeviceName(command)) {
        if (!numberOk)
            return failure(QStringLiteral("usage: %1 N").arg(command));
        out.insert(QStringLiteral("event"), QStringLiteral("inserted"));
        out.insert(QStringLiteral("channel"), number);
        // The range is left to the device: "coin 17" is no usage error but reaches insert, which
        // records a reject event and answers noSuchChannel.
        out.insert(QStringLiteral("result"), insertionName(device.insert(number)));
    } else if (command == QLatin1String("error") || command == QLatin1String("counter")) {
        // Checked before the casts below, since 256 would wrap to 0 in a uint8_t.
        if (!numberOk || number < 0 || number > 255)
            return failure(QStringLiteral("usage: %1 [DEVICE] 0-255").arg(command));
        if (command == QLatin1String("error"))
            device.injectError(static_cast<std::uint8_t>(number));
        else
            device.setCounter(static_cast<std::uint8_t>(number));
        out.insert(QStringLiteral("event"), command == QLatin1String("error") ? QStringLiteral("errorInjected") : QStringLiteral("counterSet"));
        out.insert(QStringLiteral("code"), number);
    } else if (!words.isEmpty()) {
        // Commands from here on take no argument, so a leftover word is refused before anything
        // changes.
        return failure(QStringLiteral("unexpected '%1'").arg(words.join(u' ')));
    } else if (command == QLatin1String("drop")) {
        target->dropNextReply();
        out.insert(QStringLiteral("event"), QStringLiteral("dropNext"));
    } else if (command == QLatin1String("corrupt")) {
        target->corruptNextReply();
        out.insert(QStringLiteral("event"), QStringLiteral("corruptNext"));
    } else if (command == QLatin1String("nak")) {
        target->nakNextReply();
        out.insert(QStringLiteral("event"), QStringLiteral("nakNext"));
    } else if (command == QLatin1String("unplug") || command == QLatin1String("plug")) {
        target->setUnplugged(command == QLatin1String("unplug"));
        out.insert(QStringLiteral("event"), target->unplugged() ? QStringLiteral("unplugged") : QStringLiteral("plugged"));
    } else if (command == QLatin1String("power-cycle")) {
        device.powerCycle();
        out.insert(QStringLiteral("event"), QStringLiteral("powerCycled"));
    } else if (command == QLatin1String("status")) {
        return deviceStatus(*target);
    } else {
        return failure(QStringLiteral("unknown command '%1' (try help)").arg(command));
    }
    // Read after the command ran, so it shows the effect: a coin inserted at counter 255 reports
    // 1.
    out.insert(QStringLiteral("counter"), device.counter());
    return out;
}

// Also the base of the ready line in main, which overwrites the event key.
QJsonObject deviceStatus(SimulatedLine &line)
{
    SimulatedDevice &device = line.device();
    return {{QStringLiteral("event"), QStringLiteral("status")},
            {QStringLiteral("device"), device.name()},
            {QStringLiteral("address"), device.address()},
            {QStringLiteral("path"), line.devicePath()},
            {QStringLiteral("counter"), device.counter()},
            {QStringLiteral("masks"), QJsonArray{device.masks()[0], device.masks()[1]}},
            {QStringLiteral("masterEnabled"), device.masterEnabled()},
            {QStringLiteral("unplugged"), line.unplugged()}};
}

} // namespace quaylo::sim
