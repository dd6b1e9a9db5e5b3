#pragma once

#include <QObject>
#include <QString>

namespace quaylo {

// What the remote client needs of the terminal's profile document.
class ProfileDocument : public QObject
{
public:
    using QObject::QObject;

    // Parses and applies a profile received from the server. Returns false when the text could
    // not be read and the built-in default profile was applied instead.
    virtual bool applyReceivedProfile(const QString &text) = 0;
    // Number-format mask of amounts shown to the customer.
    virtual QString currencyMask() const = 0;
    // The logon page lets a customer add credit to an account.
    virtual bool allowAddCredit() const = 0;
};

} // namespace quaylo
