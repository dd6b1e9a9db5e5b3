#pragma once

// A stand-in logind (python3-dbusmock) on a private bus that serves as the system bus of the
// programs started with `environment`.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

class StandInLogind
{
public:
    // Starts the bus and the stand-in; false (with a test failure) when either does not come up.
    bool start()
    {
        const QString address = QStringLiteral("unix:path=%1/bus.sock").arg(m_dir.path());
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--address=") + address});
        if (!m_bus.waitForStarted(5000)) {
            ADD_FAILURE() << "dbus-daemon did not start";
            return false;
        }
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        m_logind.setProcessEnvironment(environment);
        if (!QTest::qWaitFor([&] { return QFile::exists(m_dir.filePath(QStringLiteral("bus.sock"))); }, 5000)) {
            ADD_FAILURE() << "the private bus did not come up";
            return false;
        }
        // Debian's own python3: another one on the PATH does not see Debian's dbusmock.
        m_logind.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                                                            QStringLiteral("--template"), QStringLiteral("logind")});
        const QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("stand-in-logind"));
        const bool up = m_logind.waitForStarted(5000) && QTest::qWaitFor([&] {
            return connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value();
        }, 15000);
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in-logind"));
        if (!up)
            ADD_FAILURE() << "the stand-in logind did not come up (python3-dbusmock)";
        return up;
    }

    ~StandInLogind()
    {
        for (QProcess *process : {&m_logind, &m_bus}) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    // What the stand-in was asked so far, one call per line ("PowerOff False").
    QString calls()
    {
        m_log += QString::fromUtf8(m_logind.readAllStandardOutput());
        return m_log;
    }

    // The environment whose system bus is the private one.
    QProcessEnvironment environment;

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_logind;
    QString m_log;
};
