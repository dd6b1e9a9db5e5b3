#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace quaylo::sim {

// Runs staff command lines one after another, in arrival order. "sleep MS" holds back the lines
// behind it for that long; "quit" ends the program.
class CommandQueue : public QObject
{
public:
    using Execute = std::function<void(const QString &line)>;

    explicit CommandQueue(Execute execute, QObject *parent = nullptr) : QObject(parent), m_execute(std::move(execute)) {}

    void add(const QString &line);
    void addAll(const QStringList &lines);

private:
    void runPending();

    Execute m_execute;
    std::deque<QString> m_pending;
    bool m_sleeping = false;
};

} // namespace quaylo::sim
