#pragma once

#include <QObject>

namespace quaylo {

// Base of the non-visual components. A component starts in its loading phase, in which settings
// that act at once (such as Active) are only remembered; its owner calls Loaded() once every
// sibling exists, and the remembered settings take effect then.
class Component : public QObject
{
public:
    explicit Component(QObject *owner = nullptr) : QObject(owner) {}

    bool isLoading() const { return m_loading; }
    // Overrides call this first.
    virtual void Loaded() { m_loading = false; }

private:
    bool m_loading = true;
};

} // namespace quaylo
