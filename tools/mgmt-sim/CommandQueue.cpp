#include "CommandQueue.h"

#include <QCoreApplication>
#include <QTimer>

namespace quaylo::sim {

void CommandQueue::add(const QString &line)
{
    m_pending.push_back(line);
    runPending();
}

void CommandQueue::addAll(const QStringList &lines)
{
    for (const QString &line : lines)
        m_pending.push_back(line);
    runPending();
}

void CommandQueue::runPending()
{
    while (!m_sleeping && !m_pending.empty()) {
        const QString line = m_pending.front().trimmed();
        m_pending.pop_front();
        if (line.startsWith(QLatin1String("sleep "))) {
            bool ok = false;
            const int ms = line.mid(6).trimmed().toInt(&ok);
            if (ok && ms > 0) {
                m_sleeping = true;
                QTimer::singleShot(ms, this, [this] {
                    m_sleeping = false;
                    runPending();
                });
            }
        } else if (line == QLatin1String("quit")) {
            m_pending.clear();
            QCoreApplication::exit(0);
        } else {
            m_execute(line);
        }
    }
}

} // namespace quaylo::sim
