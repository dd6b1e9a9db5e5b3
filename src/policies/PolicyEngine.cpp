#include "policies/PolicyEngine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

namespace quaylo::policies {

namespace {

constexpr char kExplorerPolicies[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A whole number in the attribute, blanks aside; none when it is not one.
std::optional<std::uint32_t> wholeNumber(const std::string &text)
{
    const std::string number = trimmed(text);
    if (number.empty())
        return std::nullopt;
    char *end = nullptr;
    errno = 0;
    const long long value = std::strtoll(number.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < INT32_MIN || value > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

class HiveWriter
{
public:
    HiveWriter(platform::Registry &registry, std::string userSid, bool view64, PolicyOutcome &outcome)
        : m_registry(registry), m_userSid(std::move(userSid)), m_view64(view64), m_outcome(outcome)
    {
    }

    void set(const std::string &key, const std::string &name, const platform::RegistryValue &wanted)
    {
        std::unique_ptr<platform::RegistryKey> open;
        platform::RegistryValue present;
        const platform::RegistryStatus opened = m_registry.openKey(platform::RegistryRoot::Users, path(key),
                                                                   platform::RegistryAccess::Read, m_view64, open);
        if (opened == platform::RegistryStatus::Ok && open->readValue(name, present) == platform::RegistryStatus::Ok
            && same(present, wanted))
            return;
        if (opened != platform::RegistryStatus::Ok && opened != platform::RegistryStatus::NotFound)
            return fail("read", key, name, opened);
        const platform::RegistryStatus status = m_registry.openKey(platform::RegistryRoot::Users, path(key),
                                                                   platform::RegistryAccess::Write, m_view64, open);
        if (status != platform::RegistryStatus::Ok)
            return fail("open", key, name, status);
        if (const platform::RegistryStatus written = open->writeValue(name, wanted); written != platform::RegistryStatus::Ok)
            return fail("write", key, name, written);
        ++m_outcome.writes;
    }

    void remove(const std::string &key, const std::string &name)
    {
        std::unique_ptr<platform::RegistryKey> open;
        platform::RegistryValue present;
        const platform::RegistryStatus opened = m_registry.openKey(platform::RegistryRoot::Users, path(key),
                                                                   platform::RegistryAccess::Read, m_view64, open);
        if (opened == platform::RegistryStatus::NotFound)
            return;
        if (opened != platform::RegistryStatus::Ok)
            return fail("read", key, name, opened);
        const platform::RegistryStatus read = open->readValue(name, present);
        if (read == platform::RegistryStatus::NotFound)
            return;
        // A value of a type the store does not carry still exists and is deleted.
        if (read != platform::RegistryStatus::Ok && read != platform::RegistryStatus::UnsupportedType)
            return fail("read", key, name, read);
        const platform::RegistryStatus status = m_registry.openKey(platform::RegistryRoot::Users, path(key),
                                                                   platform::RegistryAccess::Write, m_view64, open);
        if (status != platform::RegistryStatus::Ok)
            return fail("open", key, name, status);
        if (const platform::RegistryStatus deleted = open->deleteValue(name); deleted != platform::RegistryStatus::Ok)
            return fail("delete", key, name, deleted);
        ++m_outcome.deletions;
    }

private:
    std::string path(const std::string &key) const { return m_userSid + "\\" + key; }

    static bool same(const platform::RegistryValue &present, const platform::RegistryValue &wanted)
    {
        if (present.type != wanted.type)
            return false;
        if (wanted.type == platform::RegistryValueType::DWord)
            return present.dword == wanted.dword;
        return trimmed(present.text) == wanted.text;
    }

    void fail(const char *what, const std::string &key, const std::string &name, platform::RegistryStatus status)
    {
        m_outcome.failures.push_back(std::string("cannot ") + what + " " + key + "\\" + name + ": " + platform::toString(status));
    }

    platform::Registry &m_registry;
    std::string m_userSid;
    bool m_view64;
    PolicyOutcome &m_outcome;
};

platform::RegistryValue valueOf(const PolicyValue &value, const std::string &attribute, std::uint32_t fallback)
{
    if (value.isString)
        return platform::RegistryValue::ofString(attribute);
    return platform::RegistryValue::ofDWord(wholeNumber(attribute).value_or(fallback));
}

} // namespace

std::vector<std::string> splitIds(const std::string &ids)
{
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start <= ids.size()) {
        const std::size_t comma = std::min(ids.find(',', start), ids.size());
        list.push_back(ids.substr(start, comma - start));
        start = comma + 1;
    }
    return list;
}

PolicyOutcome applyPolicies(const PolicyCatalogue &catalogue, const PolicyRequest &request, platform::Registry &registry,
                            bool view64)
{
    PolicyOutcome outcome;
    outcome.restrict = request.executeByAccountType == 1 || request.restrictedAccount;
    const std::vector<std::string> wanted = splitIds(request.securityIds);
    HiveWriter hive(registry, request.userSid, view64, outcome);
    for (const PolicyCheck &check : catalogue) {
        const bool applying = outcome.restrict && std::find(wanted.begin(), wanted.end(), check.id) != wanted.end();
        if (applying)
            outcome.appliedIds.push_back(check.id);
        for (const PolicyKey &key : check.keys) {
            for (const PolicyValue &value : key.values) {
                if (applying)
                    hive.set(key.name, value.name, valueOf(value, value.disabled, 1));
                else if (value.noDelete)
                    hive.set(key.name, value.name, valueOf(value, value.enabled, 0));
                else
                    hive.remove(key.name, value.name);
            }
        }
    }
    if (outcome.restrict) {
        hive.set(kExplorerPolicies, "NoDrives", platform::RegistryValue::ofDWord(static_cast<std::uint32_t>(request.noShowDrives)));
        hive.set(kExplorerPolicies, "NoViewOnDrive", platform::RegistryValue::ofDWord(static_cast<std::uint32_t>(request.disabledDrives)));
    } else {
        hive.remove(kExplorerPolicies, "NoDrives");
        hive.remove(kExplorerPolicies, "NoViewOnDrive");
    }
    return outcome;
}

} // namespace quaylo::policies
