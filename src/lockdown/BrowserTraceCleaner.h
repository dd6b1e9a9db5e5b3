#pragma once

#include "platform/BrowserTraces.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace quaylo {

// The browser clean-up steps that the logout, the screen saver and the scheduled actions share.
// A failed step is logged and skipped. Profiles whose browser still runs are cleaned once it has
// ended: looked at every RetryTimer() interval, given up after WaitLimitMs.
class BrowserTraceCleaner : public QObject
{
public:
    explicit BrowserTraceCleaner(std::unique_ptr<platform::BrowserTraces> traces, QObject *parent = nullptr);

    void ClearCookies();
    // Entries whose address matches the window rules' wildcard pattern; the kiosk passes "*".
    void ClearCache(const QString &pattern);
    void ClearHistory();
    void ClearTypedUrls();
    // The steps that are set, in that order (the cache with "*"), as the logout and the screen
    // saver take them.
    void Clear(bool cookies, bool cache, bool history, bool typedUrls);

    // Whether some profile still waits for its browser to end.
    bool Waiting() const;
    // Runs `next` once nothing waits any more: at once when nothing does, else when the last
    // profile is cleaned or given up.
    void WhenSettled(std::function<void()> next);

    int WaitLimitMs = 15000;
    QTimer &RetryTimer() { return m_retry; }

private:
    void report(const char *step, const platform::CleanProblems &problems);
    void startWaiting();
    void retry();

    std::unique_ptr<platform::BrowserTraces> m_traces;
    QTimer m_retry;
    int m_waitedMs = 0;
    std::vector<std::function<void()>> m_settled;
};

} // namespace quaylo
