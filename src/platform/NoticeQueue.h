#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace quaylo::platform {

// A bounded queue from a watching thread to the main thread. A full queue drops its oldest entry
// and remembers that it did, so the reader knows it missed something.
template <typename Notice>
class NoticeQueue
{
public:
    explicit NoticeQueue(std::size_t capacity) : m_capacity(capacity) {}

    // Whether the queue was empty before: then the reader needs waking.
    bool push(Notice notice)
    {
        const std::lock_guard lock(m_mutex);
        const bool wasEmpty = m_notices.empty() && !m_overflowed;
        if (m_notices.size() >= m_capacity) {
            m_notices.pop_front();
            m_overflowed = true;
        }
        m_notices.push_back(std::move(notice));
        return wasEmpty;
    }

    std::vector<Notice> take(bool &overflowed)
    {
        const std::lock_guard lock(m_mutex);
        overflowed = m_overflowed;
        m_overflowed = false;
        std::vector<Notice> taken(std::make_move_iterator(m_notices.begin()), std::make_move_iterator(m_notices.end()));
        m_notices.clear();
        return taken;
    }

private:
    std::mutex m_mutex;
    std::deque<Notice> m_notices;
    std::size_t m_capacity;
    bool m_overflowed = false;
};

} // namespace quaylo::platform
