#pragma once

#include "protocol/RecordJson.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace quaylo::tools {

inline constexpr int ExitUsage = 2;

// One JSON object as one line on standard output, flushed at once for whoever reads it live.
inline void writeJsonLine(const QJsonObject &object)
{
    const QByteArray line = json::line(object);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fflush(stdout);
}

[[noreturn]] inline void usageError(const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(message));
    std::exit(ExitUsage);
}

// An option holding a whole number of at least `minimum`; a usage error otherwise.
inline int intOption(const QCommandLineParser &parser, const QCommandLineOption &option, int minimum)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < minimum)
        usageError(QStringLiteral("--%1 wants a whole number of at least %2").arg(option.names().front()).arg(minimum));
    return value;
}

// An option holding a 32-bit key, decimal or 0x-hexadecimal.
inline std::uint32_t keyOption(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    bool ok = false;
    const uint value = parser.value(option).toUInt(&ok, 0);
    if (!ok)
        usageError(QStringLiteral("--%1 wants a 32-bit number").arg(option.names().front()));
    return value;
}

// At most `limit` bytes of a file; "-" reads standard input.
inline std::optional<QByteArray> readFileBytes(const QString &path, qint64 limit)
{
    QFile file(path);
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    if (!opened)
        return std::nullopt;
    return file.read(limit);
}

// The first line of a password file, blanks trimmed; a usage error when it cannot be read.
inline QString readSecretFile(const QString &path)
{
    const auto bytes = readFileBytes(path, 4096);
    if (!bytes)
        usageError(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(bytes->split('\n').front()).trimmed();
}

} // namespace quaylo::tools
