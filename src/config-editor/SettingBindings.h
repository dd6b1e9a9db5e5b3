#pragma once

#include "core/Currency.h"
#include "settings/TvnLocalConfig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>

#include <functional>
#include <vector>

namespace quaylo {

// The editor's controls, each bound to the stored setting it shows: loading, saving and the name
// of a write that failed all come from the one list, in the order the controls were bound.
class SettingBindings
{
public:
    explicit SettingBindings(TvnLocalConfig &config) : m_config(config) {}

    // A control that shows the setting's value as read and stores what it shows.
    template <class Setting, class Control>
    void bind(const Setting &setting, Control *control)
    {
        add(
            setting.name, [this, &setting, control] { show(control, m_config.read(setting)); },
            [this, &setting, control] { return m_config.write(setting, shownValue(control)); });
    }
    // A setting with a way of its own to be shown or stored.
    void add(const char *name, std::function<void()> load, std::function<bool()> save);

    void load() const;
    // Stores in the bound order and stops at the first write that fails, naming it in the log.
    bool save() const;

    // Amount fields show whole units with their fraction; stored as the nearest Currency value.
    static Currency amountOf(const QDoubleSpinBox *field);

private:
    struct Binding
    {
        const char *name;
        std::function<void()> load;
        std::function<bool()> save;
    };

    static void show(QLineEdit *field, const QString &value) { field->setText(value); }
    static QString shownValue(const QLineEdit *field) { return field->text(); }
    static void show(QAbstractButton *box, bool value) { box->setChecked(value); }
    static bool shownValue(const QAbstractButton *box) { return box->isChecked(); }
    static void show(QSpinBox *field, int value) { field->setValue(value); }
    static int shownValue(const QSpinBox *field) { return field->value(); }
    static void show(QDoubleSpinBox *field, Currency value) { field->setValue(value.toDouble()); }
    static Currency shownValue(const QDoubleSpinBox *field) { return amountOf(field); }
    static void show(QTextEdit *memo, const QString &value) { memo->setPlainText(value); }
    static QString shownValue(const QTextEdit *memo) { return memo->toPlainText(); }
    // An editable list: any text, the list's entries as suggestions.
    static void show(QComboBox *box, const QString &value) { box->setCurrentText(value); }
    static QString shownValue(const QComboBox *box) { return box->currentText(); }

    TvnLocalConfig &m_config;
    std::vector<Binding> m_bindings;
};

} // namespace quaylo
