#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the log lines written while it exists, as "category: message".
class LogCapture
{
public:
    LogCapture() { m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        lines().append(QString::fromLatin1(context.category ? context.category : "default") + QStringLiteral(": ") + message);
    }

    QtMessageHandler m_previous = nullptr;
};
