#pragma once

// A stand-in system service (python3-dbusmock and one of its templates: logind, systemd) on a
// private bus that serves as the system bus of the programs started with `environment`.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

class StandInSystemService
{
public:
    StandInSystemService(QString templateName, QString busName) : m_template(std::move(templateName)), m_busName(std::move(busName)) {}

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
        m_service.setProcessEnvironment(environment);
        if (!QTest::qWaitFor([&] { return QFile::exists(m_dir.filePath(QStringLiteral("bus.sock"))); }, 5000)) {
            ADD_FAILURE() << "the private bus did not come up";
            return false;
        }
        // Debian's own python3: another one on the PATH does not see Debian's dbusmock.
        m_service.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                                                             QStringLiteral("--template"), m_template});
        const QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("stand-in-service"));
        const bool up = m_service.waitForStarted(5000) && QTest::qWaitFor([&] {
            return connection.interface()->isServiceRegistered(m_busName).value();
        }, 15000);
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in-service"));
        if (!up)
            ADD_FAILURE() << "the stand-in " << m_template.toStdString() << " did not come up (python3-dbusmock)";
        m_address = address;
        return up;
    }

    ~StandInSystemService()
    {
        for (QProcess *process : {&m_service, &m_bus}) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    // What the stand-in was asked so far, one call per line ("PowerOff False").
    QString calls()
    {
        m_log += QString::fromUtf8(m_service.readAllStandardOutput());
        return m_log;
    }

    // The private bus, for calls of the test's own (dbusmock's Mock interface).
    QString address() const { return m_address; }

    // Calls a method of the stand-in's Mock interface on its main object; the error when it failed.
    QString mock(const QString &path, const QString &method, const QVariantList &arguments)
    {
        QString error;
        {
            QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("stand-in-mock"));
            QDBusMessage call = QDBusMessage::createMethodCall(m_busName, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
            call.setArguments(arguments);
            const QDBusMessage reply = bus.call(call);
            if (reply.type() == QDBusMessage::ErrorMessage)
                error = method + QStringLiteral(": ") + reply.errorMessage();
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in-mock"));
        return error;
    }

    // The environment whose system bus is the private one.
    QProcessEnvironment environment;

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_service;
    QString m_template;
    QString m_busName;
    QString m_address;
    QString m_log;
};

class StandInLogind : public StandInSystemService
{
public:
    StandInLogind() : StandInSystemService(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1")) {}
};

// The stand-in systemd, with the manager's methods its template lacks added as systemd answers
// them: LoadUnit names a path for every unit (only a known unit has a state there).
class StandInSystemd : public StandInSystemService
{
public:
    StandInSystemd() : StandInSystemService(QStringLiteral("systemd"), QStringLiteral("org.freedesktop.systemd1")) {}

    // The error when the stand-in did not come up or refused a method or unit.
    QString start(const QStringList &units)
    {
        if (!StandInSystemService::start())
            return QStringLiteral("the stand-in systemd did not start");
        QString error = addManagerMethod(QStringLiteral("LoadUnit"), QStringLiteral("s"), QStringLiteral("o"),
                                         QStringLiteral("ret = '/org/freedesktop/systemd1/unit/' + args[0].replace('.', '_').replace('-', '_')"));
        for (const QString &unit : units) {
            if (error.isEmpty())
                error = mock(kPath, QStringLiteral("AddMockUnit"), {unit});
        }
        return error;
    }

    QString addManagerMethod(const QString &name, const QString &in, const QString &out, const QString &code)
    {
        return mock(kPath, QStringLiteral("AddMethod"), {QStringLiteral("org.freedesktop.systemd1.Manager"), name, in, out, code});
    }

private:
    static inline const QString kPath = QStringLiteral("/org/freedesktop/systemd1");
};
