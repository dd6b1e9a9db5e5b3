#include "lockdown/ServiceBrowserTraces.h"

#include "lockdown/LockdownLog.h"
#include "protocol/AccountRequestClient.h"

#include <QJsonArray>
#include <QTimer>

namespace quaylo {

namespace {
constexpr int kConnectMs = 1000;
} // namespace

ServiceBrowserTraces::ServiceBrowserTraces(QString socketPath, int browserWaitMs)
    : m_socketPath(std::move(socketPath)),
      m_browserWaitMs(browserWaitMs)
{}

ServiceBrowserTraces::~ServiceBrowserTraces() = default;

platform::CleanProblems ServiceBrowserTraces::add(const QString &step)
{
    if (!m_steps.contains(step))
        m_steps.append(step);
    if (!m_sendScheduled) {
        m_sendScheduled = true;
        QTimer::singleShot(0, &m_context, [this] {
            m_sendScheduled = false;
            sendSteps();
        });
    }
    return {};
}

void ServiceBrowserTraces::sendSteps()
{
    if (m_request || m_steps.isEmpty())
        return;
    const QStringList steps = std::exchange(m_steps, {});
    m_request = std::make_unique<QLocalSocket>();
    m_answer.clear();
    m_request->connectToServer(m_socketPath);
    if (!m_request->waitForConnected(kConnectMs)) {
        m_problems.push_back("the terminal service cannot be reached (" + m_request->errorString().toStdString()
                             + "); not cleaned: " + steps.join(QStringLiteral(", ")).toStdString());
        m_request.reset();
        return;
    }
    m_request->write(accountrequests::encode({{QStringLiteral("ask"), QStringLiteral("traces")},
                                              {QStringLiteral("steps"), QJsonArray::fromStringList(steps)},
                                              {QStringLiteral("waitMs"), m_browserWaitMs}}));
}

void ServiceBrowserTraces::takeAnswer()
{
    if (!m_request)
        return;
    m_answer += m_request->readAll();
    const bool complete = m_answer.endsWith('\n');
    if (!complete && m_answer.size() <= accountrequests::MaxAnswer
        && m_request->state() == QLocalSocket::ConnectedState)
        return; // still working
    m_request.reset();
    const auto answer = complete ? accountrequests::decode(QByteArrayView(m_answer).chopped(1)) : std::nullopt;
    m_answer.clear();
    if (!answer) {
        m_problems.push_back("the terminal service gave no answer about the clean-up");
        return;
    }
    if (const QString refusal = answer->value(QStringLiteral("error")).toString(); !refusal.isEmpty()) {
        m_problems.push_back("the terminal service did not clean: " + refusal.toStdString());
        return;
    }
    for (const auto &problem : answer->value(QStringLiteral("problems")).toArray())
        m_problems.push_back(problem.toString().toStdString());
}

platform::CleanProblems ServiceBrowserTraces::finishDeferred()
{
    takeAnswer();
    sendSteps();
    return std::exchange(m_problems, {});
}

bool ServiceBrowserTraces::hasDeferred() const
{
    return !m_steps.isEmpty() || m_request || !m_problems.empty();
}

platform::CleanProblems ServiceBrowserTraces::dropDeferred()
{
    platform::CleanProblems dropped = std::exchange(m_problems, {});
    if (m_request)
        dropped.push_back("the terminal service has not finished the clean-up; not waited for any longer");
    if (!m_steps.isEmpty())
        dropped.push_back("not cleaned: " + m_steps.join(QStringLiteral(", ")).toStdString());
    m_request.reset();
    m_steps.clear();
    return dropped;
}

} // namespace quaylo
