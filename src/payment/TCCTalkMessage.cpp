#include "payment/TCCTalkMessage.h"

#include <algorithm>
#include <numeric>

namespace quaylo {

TCCTalkMessage TCCTalkMessage::make(std::uint8_t destination, std::uint8_t source, std::uint8_t header, TCCTalkData data)
{
    if (data.size() > 255)
        data.resize(255);
    TCCTalkMessage message{destination, static_cast<std::uint8_t>(data.size()), source, header, std::move(data), 0};
    message.Checksum = message.expectedChecksum();
    return message;
}

std::optional<TCCTalkMessage> TCCTalkMessage::parse(const QByteArray &bytes)
{
    if (bytes.size() < 5)
        return std::nullopt;
    const auto byte = [&bytes](qsizetype i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t length = byte(1);
    if (bytes.size() != length + 5)
        return std::nullopt;
    TCCTalkMessage message{byte(0), length, byte(2), byte(3), {}, byte(length + 4)};
    message.Data.assign(bytes.begin() + 4, bytes.begin() + 4 + length);
    return message;
}

QByteArray TCCTalkMessage::bytes() const
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(Data.size()) + 5);
    out.append(static_cast<char>(Destination));
    out.append(static_cast<char>(Length));
    out.append(static_cast<char>(Source));
    out.append(static_cast<char>(Header));
    for (const std::uint8_t b : Data)
        out.append(static_cast<char>(b));
    out.append(static_cast<char>(Checksum));
    return out;
}

std::uint8_t TCCTalkMessage::expectedChecksum() const
{
    const unsigned sum = std::accumulate(Data.begin(), Data.end(), unsigned{Destination} + Length + Source + Header);
    return static_cast<std::uint8_t>(0x100U - (sum & 0xFFU));
}

} // namespace quaylo
