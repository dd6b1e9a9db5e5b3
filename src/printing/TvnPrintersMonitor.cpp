#include "printing/TvnPrintersMonitor.h"

#include "core/Events.h"
#include "printing/PrintingLog.h"
#include "profile/TMervaneDocument.h"

#include <QMetaObject>

namespace quaylo {

TvnPrintersMonitor::TvnPrintersMonitor(std::unique_ptr<platform::Spooler> spooler, QObject *owner)
    : TvnComponent(owner), m_spooler(std::move(spooler)), m_control(m_spooler.get())
{
    m_control.OnControlJob = [this](const QString &printer, quint32 jobId, quint32 command) {
        if (OnControlJob)
            OnControlJob(printer, jobId, command);
    };
}

TvnPrintersMonitor::~TvnPrintersMonitor()
{
    m_spooler.reset(); // ends the watch thread before this object goes
}

void TvnPrintersMonitor::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!m_spooler)
        return;
    m_spooler->setWatching(active);
    if (active && !m_watchStarted) {
        m_watchStarted = true;
        // Called on the watch's thread: the notices are taken on this object's thread.
        m_spooler->startWatch([this] {
            QMetaObject::invokeMethod(this, [this] { swallowExceptions(lcPrinting(), [this] { TakeNotices(); }); },
                                      Qt::QueuedConnection);
        });
    }
}

void TvnPrintersMonitor::TakeNotices()
{
    if (!m_spooler)
        return;
    bool overflowed = false;
    const std::vector<platform::JobNotice> notices = m_spooler->takeNotices(overflowed);
    if (overflowed)
        qCWarning(lcPrinting) << "more print-job changes came at once than the queue holds; the oldest were dropped";
    for (const platform::JobNotice &notice : notices) {
        const TSpoolJobInformation job{notice.printer, notice.job, classifyChange(notice.change, notice.job.status)};
        switch (job.JobEvent) {
        case sjeNone: break;
        case sjeNewJob: swallowExceptions(lcPrinting(), [&] { NewJob(job); }); break;
        default: swallowExceptions(lcPrinting(), [&] { JobChange(job); }); break; // printed ones too
        }
    }
}

void TvnPrintersMonitor::ApplyProfile()
{
    if (const TMervane *profile = profileOf(m_remoteClient))
        Printing = profile->Printing;
}

void TvnPrintersMonitor::NewJob(const TSpoolJobInformation &job)
{
    raiseEvent(OnNewJob, *this, job);
}

void TvnPrintersMonitor::JobChange(const TSpoolJobInformation &job)
{
    raiseEvent(OnJobChange, *this, job);
}

TvnQuayloPrintersMonitor::TvnQuayloPrintersMonitor(std::unique_ptr<platform::Spooler> spooler, bool thinClient,
                                                   QString userName, QObject *owner)
    : TvnPrintersMonitor(std::move(spooler), owner), m_thinClient(thinClient), m_userName(std::move(userName))
{
}

// Not to a file, submitted here, and on a thin client by the kiosk's own user.
bool TvnQuayloPrintersMonitor::ours(const TSpoolJobInformation &job)
{
    const QString port = QString::fromStdString(job.Printer.port);
    if (port.compare(u"FILE:", Qt::CaseInsensitive) == 0 || port.startsWith(u"file:", Qt::CaseInsensitive))
        return false;
    if (!PrintControl().submittedHere(job.Job))
        return false;
    return !m_thinClient || QString::fromStdString(job.Job.user).compare(m_userName, Qt::CaseInsensitive) == 0;
}

void TvnQuayloPrintersMonitor::NewJob(const TSpoolJobInformation &job)
{
    TvnPrintersMonitor::NewJob(job);
    if (job.Job.id == 0 || !ours(job))
        return;
    const QString printer = QString::fromStdString(job.Printer.name);
    qCInfo(lcPrinting).noquote() << "print job" << job.Job.id << "on" << printer << "is held until it is spooled";
    PrintControl().RequestPause(printer, job.Job.id);
    m_held.emplace(printer, job.Job.id);
}

void TvnQuayloPrintersMonitor::JobChange(const TSpoolJobInformation &job)
{
    TvnPrintersMonitor::JobChange(job);
    if (job.JobEvent != sjePaused || job.Job.pagesPrinted != 0 || !ours(job))
        return;
    const QString printer = QString::fromStdString(job.Printer.name);
    if (m_held.erase({printer, job.Job.id}) > 0) {
        qCInfo(lcPrinting).noquote() << "print job" << job.Job.id << "on" << printer << "is released";
        PrintControl().RequestResume(printer, job.Job.id);
    }
}

void TvnQuayloPrintersMonitor::HandleBusMessage(TMessage &message)
{
    TvnPrintersMonitor::HandleBusMessage(message);
    switch (message.Msg) {
    case bus::SessionEnded: m_held.clear(); break;
    case bus::CancelAllPrintJobs: PrintControl().RequestCancelAll(); break;
    case bus::CancelPausedPrintJobs: PrintControl().RequestCancelPaused(); break;
    default: break;
    }
}

} // namespace quaylo
