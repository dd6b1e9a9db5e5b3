#include "lockdown/PasswordAttempts.h"

#include "lockdown/LockdownLog.h"

#include <QElapsedTimer>

#include <algorithm>

namespace quaylo {

namespace {
constexpr qint64 kLongestLockoutMs = 24LL * 60 * 60 * 1000;
} // namespace

PasswordAttempts::PasswordAttempts()
{
    SteadyMs = [] {
        static QElapsedTimer started = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return started.elapsed();
    };
}

qint64 PasswordAttempts::RemainingLockMs() const
{
    return std::max<qint64>(0, m_lockedUntil - SteadyMs());
}

void PasswordAttempts::Failed()
{
    ++m_failures;
    if (m_failures < FreeAttempts)
        return;
    // 1, 2, 4, ... times the lockout for the fifth, sixth, seventh wrong password.
    const int doublings = std::min(m_failures - FreeAttempts, 30);
    const qint64 lockMs = std::min(kLongestLockoutMs, LockoutMs << doublings);
    m_lockedUntil = SteadyMs() + lockMs;
    qCWarning(lcLockdown) << m_failures << "wrong administrator passwords in a row: no further try for" << lockMs / 1000 << "s";
}

void PasswordAttempts::Succeeded()
{
    m_failures = 0;
    m_lockedUntil = 0;
}

} // namespace quaylo
