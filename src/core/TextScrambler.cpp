#include "core/TextScrambler.h"

namespace quaylo {

namespace {

class CongruentialGenerator
{
public:
    explicit CongruentialGenerator(std::uint32_t seed) : m_state(seed) {}

    // 0..range-1 from the high half of state * range.
    std::uint32_t draw(std::uint32_t range)
    {
        m_state = m_state * 134775813U + 1U;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(m_state) * range) >> 32);
    }

private:
    std::uint32_t m_state;
};

constexpr int kFirst = 32;
constexpr int kLast = 122;
constexpr int kSpan = kLast - kFirst + 1; // 91
constexpr std::uint32_t kDrawRange = 90;

} // namespace

QByteArray scrambleText(QByteArrayView text, std::uint32_t seed, ScrambleDirection direction)
{
    CongruentialGenerator generator(seed);
    QByteArray out(text.size(), Qt::Uninitialized);
    char *target = out.data();
    for (const char byte : text) {
        int c = static_cast<unsigned char>(byte);
        if (c >= kFirst && c <= kLast) {
            const int r = static_cast<int>(generator.draw(kDrawRange));
            if (direction == ScrambleDirection::Encode) {
                c += r;
                if (c > kLast)
                    c -= kSpan;
            } else {
                c -= r;
                if (c < kFirst)
                    c += kSpan;
            }
        }
        *target++ = static_cast<char>(c);
    }
    return out;
}

} // namespace quaylo
