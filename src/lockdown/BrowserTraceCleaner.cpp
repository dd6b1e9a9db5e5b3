#include "lockdown/BrowserTraceCleaner.h"

#include "core/Events.h"
#include "core/WildcardMatch.h"
#include "lockdown/LockdownLog.h"

namespace quaylo {

namespace {
constexpr int kRetryMs = 250;
} // namespace

BrowserTraceCleaner::BrowserTraceCleaner(std::unique_ptr<platform::BrowserTraces> traces, QObject *parent)
    : QObject(parent), m_traces(std::move(traces))
{
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] { swallowExceptions(lcLockdown(), [this] { retry(); }); });
}

void BrowserTraceCleaner::ClearCookies()
{
    report("cookies", m_traces->clearCookies());
    startWaiting();
}

void BrowserTraceCleaner::ClearCache(const QString &pattern)
{
    report("cache", m_traces->clearCache([&pattern](const std::string &address) {
        return wildcardMatch(pattern, QString::fromStdString(address));
    }));
    startWaiting();
}

void BrowserTraceCleaner::ClearHistory()
{
    report("history", m_traces->clearHistory());
    startWaiting();
}

void BrowserTraceCleaner::ClearTypedUrls()
{
    report("typed addresses", m_traces->clearTypedUrls());
    startWaiting();
}

void BrowserTraceCleaner::Clear(bool cookies, bool cache, bool history, bool typedUrls)
{
    if (cookies)
        ClearCookies();
    if (cache)
        ClearCache(QStringLiteral("*"));
    if (history)
        ClearHistory();
    if (typedUrls)
        ClearTypedUrls();
}

bool BrowserTraceCleaner::Waiting() const
{
    return m_traces->hasDeferred();
}

void BrowserTraceCleaner::WhenSettled(std::function<void()> next)
{
    if (!Waiting()) {
        next();
        return;
    }
    m_settled.push_back(std::move(next));
}

void BrowserTraceCleaner::report(const char *step, const platform::CleanProblems &problems)
{
    for (const std::string &problem : problems)
        qCWarning(lcLockdown).noquote() << "browser clean-up," << step << "step:" << QString::fromStdString(problem);
}

void BrowserTraceCleaner::startWaiting()
{
    if (!m_traces->hasDeferred() || m_retry.isActive())
        return;
    qCInfo(lcLockdown)
        << "the browser clean-up goes on (a browser still runs, or the service cleans); the next steps wait for it";
    m_waitedMs = 0;
    m_retry.start();
}

void BrowserTraceCleaner::retry()
{
    report("put-off", m_traces->finishDeferred());
    m_waitedMs += m_retry.interval();
    if (m_traces->hasDeferred() && m_waitedMs >= WaitLimitMs)
        report("put-off", m_traces->dropDeferred());
    if (m_traces->hasDeferred())
        return;
    m_retry.stop();
    // Handlers may start new clean-ups, which wait on their own.
    auto settled = std::exchange(m_settled, {});
    for (auto &next : settled)
        swallowExceptions(lcLockdown(), next);
}

} // namespace quaylo
