#include "printing/TvnPrintControl.h"

#include "printing/LocalMachine.h"
#include "printing/PrintingLog.h"
#include "platform/ServiceSupport.h"
#include "platform/SystemIdentity.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <algorithm>

namespace quaylo {

LocalMachineIdentity LocalMachineIdentity::current()
{
    LocalMachineIdentity identity;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            identity.addresses.append(address.toString());
    }
    identity.computerName = QString::fromStdString(platform::computerName());
    return identity;
}

TvnPrintControl::TvnPrintControl(platform::Spooler *spooler, LocalMachineIdentity identity)
    : m_spooler(spooler), m_identity(std::move(identity))
{
}

void TvnPrintControl::ReadJobs(const QString &printer)
{
    if (!m_spooler)
        return;
    for (platform::SpoolJob &job : m_spooler->jobs(printer.toStdString()))
        m_jobs.push_back({printer, std::move(job)});
}

void TvnPrintControl::ReadAllJobs()
{
    m_jobs.clear();
    if (!m_spooler)
        return;
    for (const platform::SpoolPrinter &printer : m_spooler->printers())
        ReadJobs(QString::fromStdString(printer.name));
}

bool TvnPrintControl::findJob(const QString &printer, quint32 jobId)
{
    m_jobs.clear();
    ReadJobs(printer);
    return std::any_of(m_jobs.begin(), m_jobs.end(), [jobId](const Job &j) { return j.job.id == jobId; });
}

void TvnPrintControl::PauseJob(const QString &printer, quint32 jobId)
{
    if (findJob(printer, jobId) && !m_spooler->holdJob(printer.toStdString(), jobId))
        qCInfo(lcPrinting).noquote() << "the spooler did not hold job" << jobId << "of" << printer;
}

void TvnPrintControl::ResumeJob(const QString &printer, quint32 jobId)
{
    if (findJob(printer, jobId) && !m_spooler->releaseJob(printer.toStdString(), jobId))
        qCInfo(lcPrinting).noquote() << "the spooler did not release job" << jobId << "of" << printer;
}

void TvnPrintControl::RestartJob(const QString &printer, quint32 jobId)
{
    if (findJob(printer, jobId))
        m_spooler->restartJob(printer.toStdString(), jobId);
}

void TvnPrintControl::DeleteJob(const QString &printer, quint32 jobId)
{
    if (findJob(printer, jobId))
        m_spooler->cancelJob(printer.toStdString(), jobId);
}

void TvnPrintControl::PausePrinter(const QString &printer)
{
    if (!m_spooler)
        return;
    if (m_spooler->pausePrinter(printer.toStdString())) {
        m_pauseRefused.remove(printer);
    } else if (!m_pauseRefused.contains(printer)) {
        m_pauseRefused.insert(printer);
        qCInfo(lcPrinting).noquote() << "the spooler did not pause" << printer << "(not said again until it does)";
    }
}

void TvnPrintControl::ResumePrinter(const QString &printer)
{
    // An ordinary account may not resume a printer; the service repeats the command with its rights.
    if (m_spooler && !m_spooler->resumePrinter(printer.toStdString()))
        qCInfo(lcPrinting).noquote() << "the spooler did not resume" << printer << "(the service will)";
}

bool TvnPrintControl::submittedHere(const platform::SpoolJob &job) const
{
    return submittedFromThisComputer(QString::fromStdString(job.machine), m_identity.addresses, m_identity.computerName);
}

template <typename Take>
void TvnPrintControl::cancelJobsOfThisComputer(const QString &user, Take take)
{
    if (!m_spooler)
        return;
    for (const platform::SpoolPrinter &printer : m_spooler->printers()) {
        for (const platform::SpoolJob &job : m_spooler->jobs(printer.name)) {
            const bool userMatches = user.isEmpty() || QString::fromStdString(job.user).compare(user, Qt::CaseInsensitive) == 0;
            if (submittedHere(job) && userMatches && take(job))
                m_spooler->cancelJob(printer.name, job.id);
        }
    }
}

void TvnPrintControl::CancelAllJobs(const QString &user)
{
    cancelJobsOfThisComputer(user, [](const platform::SpoolJob &) { return true; });
}

void TvnPrintControl::CancelPausedJobs(const QString &user)
{
    cancelJobsOfThisComputer(user, [](const platform::SpoolJob &job) {
        return job.status == platform::jobstatus::Paused || job.status == platform::jobstatus::Error;
    });
}

void TvnPrintControl::RequestPause(const QString &printer, quint32 jobId)
{
    if (OnControlJob)
        OnControlJob(printer, jobId, jcPause);
}

void TvnPrintControl::RequestResume(const QString &printer, quint32 jobId)
{
    if (OnControlJob)
        OnControlJob(printer, jobId, jcResume);
}

void TvnPrintControl::RequestDelete(const QString &printer, quint32 jobId)
{
    if (OnControlJob)
        OnControlJob(printer, jobId, jcDelete);
}

void TvnPrintControl::RequestCancelAll()
{
    if (OnControlJob)
        OnControlJob(QString::fromLatin1(CancelAllPrinterName), 0, jcDelete);
}

void TvnPrintControl::RequestCancelPaused()
{
    if (OnControlJob)
        OnControlJob(QString::fromLatin1(CancelPausedPrinterName), 0, jcDelete);
}

bool TvnPrintControl::ownsJob(const QStringList &owners, const QString &printer, quint32 jobId)
{
    if (!findJob(printer, jobId))
        return false;
    const auto job = std::find_if(m_jobs.begin(), m_jobs.end(), [jobId](const Job &j) { return j.job.id == jobId; });
    const Qt::CaseSensitivity letterCase = platform::accountNamesIgnoreCase() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (owners.contains(QString::fromStdString(job->job.user), letterCase))
        return true;
    qCWarning(lcPrinting).noquote() << "refused a command for job" << jobId << "of" << printer << ": it is not"
                                    << owners.join(QStringLiteral(" or ")) << "'s";
    return false;
}

void TvnPrintControl::Execute(const QString &printerName, const QString &userFilter, quint32 jobId, quint32 command,
                              const QStringList &jobOwners)
{
    if (printerName == QLatin1String(CancelAllPrinterName))
        CancelAllJobs(userFilter);
    else if (printerName == QLatin1String(CancelPausedPrinterName))
        CancelPausedJobs(userFilter);
    else if (!jobOwners.isEmpty() && !ownsJob(jobOwners, printerName, jobId))
        return;
    else if (command == jcPause)
        PauseJob(printerName, jobId);
    else if (command == jcResume) {
        ResumeJob(printerName, jobId);
        ResumePrinter(printerName);
    } else if (command == jcDelete)
        DeleteJob(printerName, jobId);
    else if (command == jcRestart)
        RestartJob(printerName, jobId);
}

} // namespace quaylo
