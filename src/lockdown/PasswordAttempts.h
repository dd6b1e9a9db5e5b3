#pragma once

#include <QtGlobal>

#include <functional>

namespace quaylo {

// Wrong administrator passwords at the kiosk: after FreeAttempts in a row no try is taken for
// LockoutMs, and each further wrong one doubles the wait; the right one starts afresh. Anyone at
// the keyboard may guess, so guessing must take years.
class PasswordAttempts
{
public:
    PasswordAttempts();

    int FreeAttempts = 5;
    qint64 LockoutMs = 60000;
    // Milliseconds of a steady clock; tests set their own.
    std::function<qint64()> SteadyMs;

    // How long until a try is taken again; 0 when one is taken now.
    qint64 RemainingLockMs() const;
    // After a wrong password (each lockout is logged).
    void Failed();
    // After the right one.
    void Succeeded();

private:
    int m_failures = 0;
    qint64 m_lockedUntil = 0;
};

} // namespace quaylo
