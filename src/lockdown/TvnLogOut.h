#pragma once

#include "core/TvnComponent.h"
#include "profile/ProfileSections.h"
#include "protocol/TRemoteClient.h"

#include <QPointer>

namespace quaylo {

class BrowserTraceCleaner;

// The end of a session (bus 10): the browser clean-up, the customer's windows closed, the print
// jobs and the system action the profile asks for, in that order. The jobs and the system action
// wait until a browser that was still running has ended and its profile is clean.
class TvnLogOut : public TvnComponent
{
public:
    explicit TvnLogOut(QObject *owner = nullptr);

    TLogout LogOut;
    TRemoteClient *RemoteClient() const { return m_remoteClient; }
    void setRemoteClient(TRemoteClient *client) { m_remoteClient = client; }
    void setTraceCleaner(BrowserTraceCleaner *cleaner) { m_cleaner = cleaner; }

protected:
    void HandleBusMessage(TMessage &message) override;
    void ApplyProfile() override;

private:
    void run();
    static void finish(const TLogout &options);

    QPointer<TRemoteClient> m_remoteClient;
    QPointer<BrowserTraceCleaner> m_cleaner;
};

} // namespace quaylo
