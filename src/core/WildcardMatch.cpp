#include "core/WildcardMatch.h"

#include <QHash>
#include <QRegularExpression>

namespace quaylo {

namespace {

// The tracker compares every window with every rule ten times a second: each pattern is compiled
// once. Patterns come from the profile, so the cache stays small; it is emptied if it ever grows.
const QRegularExpression &expressionOf(const QString &pattern)
{
    static QHash<QString, QRegularExpression> cache;
    if (const auto found = cache.constFind(pattern); found != cache.constEnd())
        return *found;
    if (cache.size() > 4096)
        cache.clear();
    QString expression;
    bool first = true;
    for (const QString &part : pattern.split(u'*')) {
        if (!first)
            expression += QStringLiteral(".*");
        first = false;
        expression += QRegularExpression::escape(part);
    }
    return *cache.insert(pattern, QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption));
}

} // namespace

bool wildcardMatch(const QString &pattern, const QString &value)
{
    const QString p = pattern.trimmed().toUpper();
    const QString v = value.trimmed().toUpper();
    if (p.isEmpty())
        return v.isEmpty();
    return QString(v).remove(expressionOf(p)).isEmpty();
}

} // namespace quaylo
