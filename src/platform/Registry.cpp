#include "platform/Registry.h"

namespace quaylo::platform {

RegistryValue RegistryValue::ofString(std::string value)
{
    RegistryValue v;
    v.type = RegistryValueType::String;
    v.text = std::move(value);
    return v;
}

RegistryValue RegistryValue::ofDWord(std::uint32_t value)
{
    RegistryValue v;
    v.type = RegistryValueType::DWord;
    v.dword = value;
    return v;
}

RegistryValue RegistryValue::ofBinary(std::vector<std::uint8_t> value)
{
    RegistryValue v;
    v.type = RegistryValueType::Binary;
    v.data = std::move(value);
    return v;
}

const char *toString(RegistryStatus status)
{
    switch (status) {
    case RegistryStatus::Ok: return "ok";
    case RegistryStatus::NotFound: return "not found";
    case RegistryStatus::AccessDenied: return "access denied";
    case RegistryStatus::UnsupportedType: return "unsupported value type";
    case RegistryStatus::Failed: return "store error";
    }
    return "unknown error";
}

} // namespace quaylo::platform
