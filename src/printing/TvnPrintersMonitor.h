#pragma once

#include "core/TvnComponent.h"
#include "printing/JobClassifier.h"
#include "printing/TvnPrintControl.h"
#include "profile/ProfileSections.h"
#include "protocol/TRemoteClient.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <set>

namespace quaylo {

// One job's change as the monitor reports it: the printer, the job as it is now, and what the
// change means.
struct TSpoolJobInformation
{
    platform::SpoolPrinter Printer;
    platform::SpoolJob Job;
    TSpoolJobEvent JobEvent = sjeNone;
};

enum TvnPrinterType : std::uint8_t { ptLocal = 1, ptConnection = 2 };

// Watches every printer's jobs and reports their changes on the main thread.
class TvnPrintersMonitor : public TvnComponent
{
public:
    using JobEvent = std::function<void(TvnPrintersMonitor &sender, const TSpoolJobInformation &job)>;

    // spooler: the system's (none in tests without one, then nothing is watched).
    explicit TvnPrintersMonitor(std::unique_ptr<platform::Spooler> spooler, QObject *owner = nullptr);
    ~TvnPrintersMonitor() override;

    bool Active() const { return m_active; }
    // Off: the watch stops between two looks, never in the middle of one.
    void setActive(bool active);
    std::uint8_t PrinterTypes = ptLocal | ptConnection;
    TRemoteClient *RemoteClient() const { return m_remoteClient; }
    void setRemoteClient(TRemoteClient *client) { m_remoteClient = client; }
    TPrinting Printing;

    JobEvent OnNewJob;
    JobEvent OnJobChange;
    TvnPrintControl::ControlJob OnControlJob;

    platform::Spooler *Spooler() const { return m_spooler.get(); }
    TvnPrintControl &PrintControl() { return m_control; }
    // Takes what the watch noticed and reports it; the watch's wake-up calls it.
    void TakeNotices();

protected:
    void ApplyProfile() override;
    virtual void NewJob(const TSpoolJobInformation &job);
    virtual void JobChange(const TSpoolJobInformation &job);

private:
    std::unique_ptr<platform::Spooler> m_spooler;
    TvnPrintControl m_control;
    QPointer<TRemoteClient> m_remoteClient;
    bool m_active = false;
    bool m_watchStarted = false;
};

// The kiosk's print control: every new job of this computer (and, on a thin client, of the
// kiosk's own user) is held as it arrives and released once it is fully spooled and paused with
// nothing printed; the session's end cancels jobs as the profile asks (bus 14, 15).
class TvnQuayloPrintersMonitor : public TvnPrintersMonitor
{
public:
    TvnQuayloPrintersMonitor(std::unique_ptr<platform::Spooler> spooler, bool thinClient, QString userName,
                             QObject *owner = nullptr);

    std::size_t heldJobs() const { return m_held.size(); }

protected:
    void HandleBusMessage(TMessage &message) override;
    void NewJob(const TSpoolJobInformation &job) override;
    void JobChange(const TSpoolJobInformation &job) override;

private:
    bool ours(const TSpoolJobInformation &job);

    bool m_thinClient;
    QString m_userName;
    std::set<std::pair<QString, quint32>> m_held; // printer and job id: "Laser1"+2 is not "Laser"+12
};

} // namespace quaylo
