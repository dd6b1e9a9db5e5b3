#include "config-editor/SettingBindings.h"

#include "config-editor/ConfigEditorLog.h"

#include <cmath>

namespace quaylo {

void SettingBindings::add(const char *name, std::function<void()> load, std::function<bool()> save)
{
    m_bindings.push_back({name, std::move(load), std::move(save)});
}

void SettingBindings::load() const
{
    for (const Binding &binding : m_bindings)
        binding.load();
}

bool SettingBindings::save() const
{
    for (const Binding &binding : m_bindings) {
        if (!binding.save()) {
            qCWarning(lcConfigEditor) << "the setting" << binding.name << "could not be stored";
            return false;
        }
    }
    return true;
}

Currency SettingBindings::amountOf(const QDoubleSpinBox *field)
{
    return Currency::fromRaw(static_cast<std::int64_t>(std::llround(field->value() * Currency::Scale)));
}

} // namespace quaylo
