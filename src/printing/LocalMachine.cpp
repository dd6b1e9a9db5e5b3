#include "printing/LocalMachine.h"

#include <QList>

#include <algorithm>
#include <array>
#include <optional>

namespace quaylo {

namespace {

using Address = std::array<int, 4>;

std::optional<Address> dottedAddress(const QString &text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    Address address{};
    for (int i = 0; i < 4; ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
            return std::nullopt;
        address[static_cast<std::size_t>(i)] = part.toInt();
        if (address[static_cast<std::size_t>(i)] > 255)
            return std::nullopt;
    }
    return address;
}

} // namespace

bool submittedFromThisComputer(const QString &machine, const QStringList &localAddresses, const QString &computerName)
{
    const QString name = machine.mid(std::max(machine.lastIndexOf(u'\\'), machine.lastIndexOf(u'/')) + 1).trimmed();
    if (name.compare(u"localhost", Qt::CaseInsensitive) == 0 || name == u"::1")
        return true;
    if (const auto address = dottedAddress(name)) {
        return std::any_of(localAddresses.begin(), localAddresses.end(),
                           [&](const QString &local) { return dottedAddress(local) == address; });
    }
    return !name.isEmpty() && name.compare(computerName, Qt::CaseInsensitive) == 0;
}

} // namespace quaylo
