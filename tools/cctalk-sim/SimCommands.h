#pragma once

#include "SimulatedLine.h"

#include <QJsonObject>
#include <QString>

#include <vector>

namespace quaylo::sim {

// The simulator's control commands, one per line (see HelpText). Each command answers with one
// JSON object.
class SimCommands
{
public:
    explicit SimCommands(std::vector<SimulatedLine *> lines) : m_lines(std::move(lines)) {}

    QJsonObject run(const QString &line);
    bool quitRequested() const { return m_quit; }

    static const char *const HelpText;

private:
    SimulatedLine *line(const QString &deviceName) const;

    std::vector<SimulatedLine *> m_lines;
    bool m_quit = false;
};

QJsonObject deviceStatus(SimulatedLine &line);

} // namespace quaylo::sim
