/*
 * Models the state of one ccTalk money device and answers request frames from it. Insertions and
 * injected errors go as result pairs into one event buffer and advance the counter; a later poll
 * through handle returns both without clearing them, so the host finds new events by comparing
 * counters. The masks and master inhibit that the host sets through handle decide what the next
 * insertion does. Nothing is sent from here: the caller delivers the reply, if there is one.
 */
#include "SimulatedDevice.h"

#include <algorithm>

namespace quaylo::sim {

namespace {
constexpr std::uint8_t kCoinInhibited = cctalk::CoinInhibited;
constexpr std::uint8_t kBillMasterInhibited = cctalk::BillMasterInhibited;
constexpr std::uint8_t kBillInhibited = cctalk::BillInhibited;
constexpr std::uint8_t kCoinRejected = 1;       // coin error "Reject coin"
constexpr std::uint8_t kBillInvalid = 2;        // bill reject "Invalid bill (due to validation fail)"
} // namespace

SimulatedDevice::SimulatedDevice(Kind kind, Options options) : m_kind(kind), m_options(options)
{
    // Makes the start-up state the same as the state after a power loss, replacing the header's
    // initial values, such as the master inhibit of a coin device.
    powerCycle();
}

std::uint8_t SimulatedDevice::address() const
{
    return m_kind == Kind::Coin ? cctalk::CoinAcceptorAddress : cctalk::BillValidatorAddress;
}

TCCTalkMessage SimulatedDevice::reply(std::uint8_t header, TCCTalkData data) const
{
    return TCCTalkMessage::make(cctalk::HostAddress, address(), header, std::move(data));
}

std::optional<TCCTalkMessage> SimulatedDevice::handle(const TCCTalkMessage &request)
{
    if (request.Destination != address() || !request.checksumValid())
        return std::nullopt;
    const TCCTalkData &data = request.Data;
    switch (request.Header) {
    case cctalk::HeaderSimplePoll:
        return reply(cctalk::HeaderAck);
    case cctalk::HeaderRequestPollingPriority:
        if (!m_options.answersPollingPriority)
            return std::nullopt;
        return reply(cctalk::HeaderAck, {m_options.priorityUnits, m_options.priorityValue});
    case cctalk::HeaderModifyInhibitStatus:
        if (data.size() < 2)
            return reply(cctalk::HeaderNak);
        m_masks = {data[0], data[1]};
        return reply(cctalk::HeaderAck);
    case cctalk::HeaderRequestInhibitStatus:
        if (!m_options.answersInhibitStatus)
            return std::nullopt;
        return reply(cctalk::HeaderAck, {m_masks[0], m_masks[1]});
    case cctalk::HeaderRequestMasterInhibitStatus:
        if (!m_options.answersInhibitStatus)
            return std::nullopt;
        return reply(cctalk::HeaderAck, {static_cast<std::uint8_t>(m_masterEnabled ? 1 : 0)});
    case cctalk::HeaderModifyMasterInhibit:
        if (data.empty())
            return reply(cctalk::HeaderNak);
        m_masterEnabled = (data[0] & 1U) != 0;
        return reply(cctalk::HeaderAck);
    case cctalk::HeaderModifyBillOperatingMode:
        if (m_kind != Kind::Note)
            return std::nullopt;
        if (data.empty())
            return reply(cctalk::HeaderNak);
        m_operatingMode = data[0];
        return reply(cctalk::HeaderAck);
    case cctalk::HeaderReadBufferedCredit:
    case cctalk::HeaderReadBufferedBillEvents: {
        // Each kind answers only its own event request; the other's gets silence, like an
        // unsupported header.
        const auto own = m_kind == Kind::Coin ? cctalk::HeaderReadBufferedCredit : cctalk::HeaderReadBufferedBillEvents;
        if (request.Header != own)
            return std::nullopt;
        // The reply has 11 bytes: the counter, then five result pairs, with zeros where no event
        // has happened yet.
        TCCTalkData events{m_counter};
        events.insert(events.end(), m_buffer.begin(), m_buffer.end());
        return reply(cctalk::HeaderAck, std::move(events));
    }
    default:
        return std::nullopt;
    }
}

SimulatedDevice::Insertion SimulatedDevice::insert(int channel)
{
    const bool coin = m_kind == Kind::Coin;
    // The order of the checks decides the reported reason: a bad channel first, then master
    // inhibit, then the channel's own mask bit. A refusal still pushes an event, with result A 0
    // so that it does not look like a credit.
    if (channel < 1 || channel > 16) {
        pushEvent(0, coin ? kCoinRejected : kBillInvalid);
        return Insertion::NoSuchChannel;
    }
    if (!m_masterEnabled) {
        pushEvent(0, coin ? kCoinInhibited : kBillMasterInhibited);
        return Insertion::MasterInhibited;
    }
    // Channels count from 1 and bits from 0, and a set bit means enabled: channel 10 gives bit 9,
    // which is bit 1 of the second mask byte.
    const auto bit = static_cast<unsigned>(channel - 1);
    if ((m_masks[bit / 8] & (1U << (bit % 8))) == 0) {
        pushEvent(0, coin ? kCoinInhibited : kBillInhibited);
        return Insertion::Inhibited;
    }
    // Result B: no sorter path for a coin; for a note, sent to the stacker.
    pushEvent(static_cast<std::uint8_t>(channel), 0);
    return Insertion::Accepted;
}

void SimulatedDevice::injectError(std::uint8_t code)
{
    pushEvent(0, code);
}

void SimulatedDevice::powerCycle()
{
    m_counter = 0;
    m_buffer.fill(0);
    m_masks = {0, 0};
    // A coin acceptor comes up with its master inhibit off; a bill validator with it on.
    m_masterEnabled = m_kind == Kind::Coin;
    m_operatingMode = 0;
}

void SimulatedDevice::pushEvent(std::uint8_t resultA, std::uint8_t resultB)
{
    // Moves the four newest pairs back by one and lets the oldest fall off; copying from the end
    // keeps the overlapping ranges from overwriting bytes not yet moved.
    std::copy_backward(m_buffer.begin(), m_buffer.end() - 2, m_buffer.end());
    m_buffer[0] = resultA;
    m_buffer[1] = resultB;
    // Wraps from 255 to 1, so counting does not lead back to 0, the value after a power cycle.
    m_counter = m_counter == 255 ? 1 : static_cast<std::uint8_t>(m_counter + 1);
}

} // namespace quaylo::sim
