#pragma once

#include "platform/BrowserTraces.h"

#include <QByteArray>
#include <QLocalSocket>
#include <QObject>
#include <QStringList>

#include <memory>

namespace quaylo {

// The customer's browser traces as a kiosk that runs under an account of its own cleans them:
// the service runs the clean-up as the customer's account, including the wait for a browser that
// still runs. Steps asked for together go in one request; until its answer has come, the
// clean-up counts as waiting, and the answer's problems come out of finishDeferred().
class ServiceBrowserTraces : public platform::BrowserTraces
{
public:
    // `browserWaitMs`: how long the service waits for a running browser, less than the kiosk's own
    // limit on the wait.
    ServiceBrowserTraces(QString socketPath, int browserWaitMs);
    ~ServiceBrowserTraces() override;

    platform::CleanProblems clearCookies() override { return add(QStringLiteral("cookies")); }
    // The browsers' caches cannot be searched by address: they go whole.
    platform::CleanProblems clearCache(const std::function<bool(const std::string &)> &) override
    {
        return add(QStringLiteral("cache"));
    }
    platform::CleanProblems clearHistory() override { return add(QStringLiteral("history")); }
    platform::CleanProblems clearTypedUrls() override { return add(QStringLiteral("typed-urls")); }
    platform::CleanProblems finishDeferred() override;
    bool hasDeferred() const override;
    platform::CleanProblems dropDeferred() override;

private:
    platform::CleanProblems add(const QString &step);
    void sendSteps();
    void takeAnswer();

    QString m_socketPath;
    int m_browserWaitMs;
    QObject m_context; // for the send that follows the steps of one call chain
    bool m_sendScheduled = false;
    QStringList m_steps; // asked for, not yet sent
    std::unique_ptr<QLocalSocket> m_request;
    QByteArray m_answer;
    platform::CleanProblems m_problems; // not yet reported
};

} // namespace quaylo
