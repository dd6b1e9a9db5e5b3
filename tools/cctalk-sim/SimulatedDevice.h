#pragma once

#include "payment/TCCTalkMessage.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace quaylo::sim {

// A ccTalk coin acceptor or bill validator as the generic specification describes one: inhibit
// masks, master inhibit, a five-event buffer with its 1..255 counter, and the polling priority.
class SimulatedDevice
{
public:
    enum class Kind { Coin, Note };

    struct Options
    {
        bool answersPollingPriority = true;
        std::uint8_t priorityUnits = 2; // x10 ms
        std::uint8_t priorityValue = 20;
        bool answersInhibitStatus = true; // headers 230 and 227
    };

    SimulatedDevice(Kind kind, Options options);

    Kind kind() const { return m_kind; }
    QString name() const { return m_kind == Kind::Coin ? QStringLiteral("coin") : QStringLiteral("note"); }
    std::uint8_t address() const;

    // The reply to a frame addressed to this device; nothing for a frame that gets no answer
    // (another address, a bad checksum, an unsupported header).
    std::optional<TCCTalkMessage> handle(const TCCTalkMessage &request);

    enum class Insertion { Accepted, Inhibited, MasterInhibited, NoSuchChannel };
    // A customer inserts a coin or note of type `channel`; an accepted one goes into the buffer
    // as a credit, a refused one as the device's reject event.
    Insertion insert(int channel);
    // Puts an error event (result A 0, result B code) into the buffer.
    void injectError(std::uint8_t code);
    // Power lost and back: counter 0, empty buffer, every channel inhibited.
    void powerCycle();
    void setCounter(std::uint8_t counter) { m_counter = counter; }

    std::uint8_t counter() const { return m_counter; }
    std::array<std::uint8_t, 2> masks() const { return m_masks; }
    bool masterEnabled() const { return m_masterEnabled; }
    std::uint8_t operatingMode() const { return m_operatingMode; }

private:
    void pushEvent(std::uint8_t resultA, std::uint8_t resultB);
    TCCTalkMessage reply(std::uint8_t header, TCCTalkData data = {}) const;

    Kind m_kind;
    Options m_options;
    std::uint8_t m_counter = 0;
    std::array<std::uint8_t, 10> m_buffer{}; // newest event first
    std::array<std::uint8_t, 2> m_masks{};
    bool m_masterEnabled = false;
    std::uint8_t m_operatingMode = 0;
};

} // namespace quaylo::sim
