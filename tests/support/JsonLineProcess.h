#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <functional>
#include <vector>

// A child process that prints one JSON object per line; every line it printed is kept.
class JsonLineProcess
{
public:
    using Match = std::function<bool(const QJsonObject &)>;

    explicit JsonLineProcess(const QString &program) : m_program(program)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { collect(); });
    }

    ~JsonLineProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool start(const QStringList &arguments)
    {
        m_process.start(m_program, arguments);
        return m_process.waitForStarted(5000);
    }

    void setEnvironment(const QProcessEnvironment &environment) { m_process.setProcessEnvironment(environment); }

    void write(const QByteArray &line) { m_process.write(line + '\n'); }

    // The first line (counting from `from`) that matches, waiting up to timeoutMs for it.
    std::optional<QJsonObject> waitFor(const Match &match, int timeoutMs = 10000, std::size_t from = 0)
    {
        std::optional<QJsonObject> found;
        (void)QTest::qWaitFor(
            [&] {
                collect();
                for (std::size_t i = from; i < lines.size() && !found; ++i) {
                    if (match(lines[i]))
                        found = lines[i];
                }
                return found.has_value();
            },
            timeoutMs);
        return found;
    }

    std::size_t count(const Match &match) const
    {
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), match));
    }

    bool waitForExit(int timeoutMs = 10000)
    {
        const bool ended = QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
        collect();
        return ended;
    }

    int exitCode() const { return m_process.exitCode(); }

    std::vector<QJsonObject> lines;

private:
    void collect()
    {
        while (m_process.canReadLine())
            lines.push_back(QJsonDocument::fromJson(m_process.readLine()).object());
    }

    QString m_program;
    QProcess m_process;
};

inline JsonLineProcess::Match field(const char *key, const QString &value)
{
    return [key, value](const QJsonObject &o) { return o.value(QLatin1String(key)).toString() == value; };
}

inline JsonLineProcess::Match event(const char *name)
{
    return field("event", QString::fromLatin1(name));
}

inline JsonLineProcess::Match command(const char *name)
{
    return field("command", QString::fromLatin1(name));
}

inline JsonLineProcess::Match bus(int code)
{
    return [code](const QJsonObject &o) {
        return o.value(QLatin1String("event")).toString() == QLatin1String("bus")
               && o.value(QLatin1String("code")).toInt() == code;
    };
}

inline JsonLineProcess::Match both(JsonLineProcess::Match a, JsonLineProcess::Match b)
{
    return [a, b](const QJsonObject &o) { return a(o) && b(o); };
}
