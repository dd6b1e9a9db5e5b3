#include "payment/CCTalkReceiveQueue.h"

namespace quaylo {

std::optional<TCCTalkMessage> CCTalkReceiveQueue::takeFrame()
{
    if (m_bytes.size() < 2)
        return std::nullopt;
    const qsizetype size = static_cast<std::uint8_t>(m_bytes[1]) + 5;
    if (m_bytes.size() < size)
        return std::nullopt;
    auto frame = TCCTalkMessage::parse(m_bytes.first(size));
    m_bytes.remove(0, size);
    return frame;
}

} // namespace quaylo
