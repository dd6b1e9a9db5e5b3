#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace quaylo {

using TCCTalkData = std::vector<std::uint8_t>;

// One ccTalk frame: destination, data length, source, header, data, checksum. The checksum makes
// the sum of every byte of the frame 0 modulo 256.
struct TCCTalkMessage
{
    std::uint8_t Destination = 0;
    std::uint8_t Length = 0;
    std::uint8_t Source = 0;
    std::uint8_t Header = 0;
    TCCTalkData Data;
    std::uint8_t Checksum = 0;

    // A frame with its length and checksum filled in; data beyond 255 bytes is cut off.
    static TCCTalkMessage make(std::uint8_t destination, std::uint8_t source, std::uint8_t header,
                               TCCTalkData data = {});
    // Reads one whole frame (exactly Length + 5 bytes); nothing when the size does not fit.
    static std::optional<TCCTalkMessage> parse(const QByteArray &bytes);

    QByteArray bytes() const;
    std::uint8_t expectedChecksum() const;
    bool checksumValid() const { return Checksum == expectedChecksum(); }
};

namespace cctalk {
inline constexpr std::uint8_t HostAddress = 1;
inline constexpr std::uint8_t CoinAcceptorAddress = 2;
inline constexpr std::uint8_t BillValidatorAddress = 40;

inline constexpr std::uint8_t HeaderAck = 0;
inline constexpr std::uint8_t HeaderNak = 5;
inline constexpr std::uint8_t HeaderSimplePoll = 254;
inline constexpr std::uint8_t HeaderRequestPollingPriority = 249;
inline constexpr std::uint8_t HeaderModifyInhibitStatus = 231;
inline constexpr std::uint8_t HeaderRequestInhibitStatus = 230;
inline constexpr std::uint8_t HeaderReadBufferedCredit = 229;
inline constexpr std::uint8_t HeaderModifyMasterInhibit = 228;
inline constexpr std::uint8_t HeaderRequestMasterInhibitStatus = 227;
inline constexpr std::uint8_t HeaderReadBufferedBillEvents = 159;
inline constexpr std::uint8_t HeaderModifyBillOperatingMode = 153;

// Event codes (result A 0, result B the code) that say the device refused money because it was
// inhibited: after a reset nobody asked for, that is every coin or note.
inline constexpr std::uint8_t CoinInhibited = 2;
inline constexpr std::uint8_t CoinInhibitedFirstType = 128; // 128 + n - 1: coin type n inhibited
inline constexpr std::uint8_t CoinInhibitedLastType = 159;
inline constexpr std::uint8_t BillMasterInhibited = 0;
inline constexpr std::uint8_t BillInhibited = 4;

// A device buffers this many events; more between two polls are lost.
inline constexpr int EventBufferSize = 5;

// Frames are at most 255 data bytes plus the five framing bytes.
inline constexpr int MaxFrameSize = 255 + 5;
} // namespace cctalk

} // namespace quaylo
