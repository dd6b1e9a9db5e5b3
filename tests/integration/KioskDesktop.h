#pragma once

#include "kiosk/windows/LogonWindowTitle.h"
#include "platform/linux/SqliteRegistry.h"
#include "settings/TvnLocalConfig.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTest>

#include <memory>
#include <optional>

// The kiosk on the test run's X server (scripts/test starts it and names it in
// QUAYLO_TEST_DISPLAY): the environment a kiosk process gets, and a customer's clicks.
class KioskDesktop
{
public:
    // The logon screen's title; xdotool takes the name as a pattern, so the braces stay out.
    static inline const QString WindowTitle = QString::fromLatin1(quaylo::kLogonWindowTitle).mid(1, 36);

    // runtimeDir holds the settings store ("registry.db") and the private runtime files.
    explicit KioskDesktop(const QString &runtimeDir) : m_runtimeDir(runtimeDir)
    {
        display = qEnvironmentVariable("QUAYLO_TEST_DISPLAY");
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=%1/no-bus").arg(runtimeDir));
        environment.insert(QStringLiteral("QUAYLO_REGISTRY"), runtimeDir + QStringLiteral("/registry.db"));
        environment.insert(QStringLiteral("QUAYLO_GEOMETRY_FILE"), geometryFile());
    }

    bool available() const { return !display.isEmpty(); }

    // The kiosk's settings store, pointed at a server simulator on loopback.
    std::unique_ptr<quaylo::TvnLocalConfig> settings() const
    {
        auto config = std::make_unique<quaylo::TvnLocalConfig>(
            nullptr, quaylo::platform::openSqliteRegistry(QDir(m_runtimeDir).filePath(QStringLiteral("registry.db")).toStdString()));
        config->setFindServer(false);
        config->setServer(QStringLiteral("127.0.0.1"));
        return config;
    }

    // A profile that lets the terminal run, for the server simulator to hand out; its path.
    // `body` adds elements after <Active>.
    QString writeProfile(const QByteArray &body = {}) const
    {
        const QString path = QDir(m_runtimeDir).filePath(QStringLiteral("profile.xml"));
        QFile profile(path);
        if (profile.open(QIODevice::WriteOnly))
            profile.write("<MervaneConfiguration xmlns=\"urn:quaylo:terminal-profile\"><Active>True</Active>" + body
                          + "</MervaneConfiguration>");
        return path;
    }

    QString run(const QString &program, const QStringList &args) const
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, args);
        process.waitForFinished(15000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Waits until the logon screen is on the display.
    bool waitForLogonScreen() const
    {
        return !run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"), WindowTitle})
                    .isEmpty();
    }

    void click(QPoint at) const
    {
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                        QStringLiteral("click"), QStringLiteral("1")});
    }

    QImage screenshot(const QString &file) const
    {
        run(QStringLiteral("/usr/bin/import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
        return QImage(file);
    }

    // Where the kiosk's geometry file puts a shown control, once it is shown (5 s at most).
    std::optional<QRect> control(const QString &name) const
    {
        QDeadlineTimer deadline(5000);
        do {
            if (const auto found = listed(name))
                return found;
            QTest::qWait(20); // the test's own processes (their pipes) go on meanwhile
        } while (!deadline.hasExpired());
        return std::nullopt;
    }
    // Whether the geometry file lists the control now.
    bool shows(const QString &name) const { return listed(name).has_value(); }
    // The root's children as xwininfo lists them, top first: their names.
    QStringList stackingOrder() const
    {
        QStringList names;
        for (const QString &line : run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}).split(u'\n')) {
            const qsizetype open = line.indexOf(u'"');
            const qsizetype close = line.indexOf(u'"', open + 1);
            if (line.trimmed().startsWith(u"0x") && open > 0 && close > open)
                names.append(line.mid(open + 1, close - open - 1));
        }
        return names;
    }
    QPoint centreOf(const QString &name) const { return control(name).value_or(QRect(-1, -1, 0, 0)).center(); }
    QPoint createButton() const { return centreOf(QStringLiteral("btnCreateNewCode")); }
    // Left of the create button's caption, where only its colour shows.
    QPoint createButtonFace() const
    {
        const QRect button = control(QStringLiteral("btnCreateNewCode")).value_or(QRect(-1, -1, 0, 0));
        return {button.left() + 15, button.center().y()};
    }
    QPoint plusButton() const { return centreOf(QStringLiteral("btnAddCredit")); }

    QString display;
    QProcessEnvironment environment;

private:
    // The control's line of the geometry file as it is now: window, control, x, y, width, height.
    std::optional<QRect> listed(const QString &name) const
    {
        QFile file(geometryFile());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 6 && QString::fromUtf8(fields[1]) == name)
                return QRect(fields[2].toInt(), fields[3].toInt(), fields[4].toInt(), fields[5].toInt());
        }
        return std::nullopt;
    }

    QString geometryFile() const { return QDir(m_runtimeDir).filePath(QStringLiteral("geometry.txt")); }

    QString m_runtimeDir;
};
