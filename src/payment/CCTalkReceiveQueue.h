#pragma once

#include "payment/TCCTalkMessage.h"

#include <QByteArray>

#include <optional>

namespace quaylo {

// Bytes from a ccTalk line in arrival order, cut into frames by their length byte. A frame may
// arrive over many reads and one read may carry several frames; whatever is left over waits for
// the next read. It never holds more than one unfinished frame.
class CCTalkReceiveQueue
{
public:
    void append(const QByteArray &bytes) { m_bytes.append(bytes); }
    // The next whole frame, if the queue holds one.
    std::optional<TCCTalkMessage> takeFrame();
    void clear() { m_bytes.clear(); }
    qsizetype pending() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};

} // namespace quaylo
