#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace quaylo {

// The kiosk's calls to its maker's web server: a visit count and the question whether to offer
// the About item, once per program run after the first registration that gets both answers;
// and the error report of a failed start. Nothing here ever waits on the network in the caller.
class MakerWebCalls : public QObject
{
public:
    // The answer of "check/showabout" that makes the About item visible.
    static constexpr char AboutAnswer[] = "5B0C1E2D-3F4A-4B6C-8D7E-9F0A1B2C3D4E";

    explicit MakerWebCalls(QObject *parent = nullptr);

    // The server's address; empty switches every call off.
    void setServer(const QString &address);
    bool Succeeded() const { return m_succeeded; }
    // A run of the two calls is under way (it starts in Registered(), nothing is ever queued).
    bool Running() const { return m_running; }

    // After a registration: the two calls, unless a run already got both answers or one is under way.
    void Registered();
    // Posts "Client: <message>" as the form field "error" to "check/except.php"; false when no
    // server is set. OnReportDone follows once the post has ended, whatever its outcome.
    bool SendErrorReport(const QString &message);
    std::function<void()> OnReportDone;

    std::function<void()> OnShowAbout;
    // Raised when a run of the calls ended, with whether both succeeded.
    std::function<void(bool succeeded)> OnFinished;

private:
    QUrl url(const QString &path) const;
    void finish(bool succeeded);

    QNetworkAccessManager m_network;
    QUrl m_base;
    bool m_succeeded = false;
    bool m_running = false;
};

} // namespace quaylo
