#pragma once

#include "platform/Spooler.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quaylo {

// The names that stand for whole-machine requests (with the delete command and job id 0).
inline constexpr char CancelAllPrinterName[] = "{50E10047-54DF-459A-AD8C-CA9E16F0B23E}";
inline constexpr char CancelPausedPrinterName[] = "{81D91017-7BC0-4C2C-B036-8996666532B2}";

// Job commands as the print control and the service know them.
enum TJobCommand : quint32 { jcPause = 1, jcResume = 2, jcDelete = 3, jcRestart = 4 };

// This computer as the spooler may name it in a job's machine field.
struct LocalMachineIdentity
{
    QStringList addresses;
    QString computerName;
    static LocalMachineIdentity current();
};

// Reads a printer's jobs and acts on single jobs and on the jobs of this computer; or, through
// the Request operations, asks whoever listens (OnControlJob) to do so.
class TvnPrintControl
{
public:
    struct Job
    {
        QString printer;
        platform::SpoolJob job;
    };
    using ControlJob = std::function<void(const QString &printerName, quint32 jobId, quint32 command)>;

    TvnPrintControl(platform::Spooler *spooler, LocalMachineIdentity identity = LocalMachineIdentity::current());

    const std::vector<Job> &Jobs() const { return m_jobs; }
    void ReadJobs(const QString &printer);
    void ReadAllJobs();

    // Each re-reads the printer's jobs first; nothing happens for a job that is not there.
    void PauseJob(const QString &printer, quint32 jobId);
    void ResumeJob(const QString &printer, quint32 jobId);
    void RestartJob(const QString &printer, quint32 jobId);
    void DeleteJob(const QString &printer, quint32 jobId);
    // Asked again every half second while the printer is idle: a refusal is logged once, until
    // the spooler pauses that printer again.
    void PausePrinter(const QString &printer);
    void ResumePrinter(const QString &printer);
    // The jobs of this computer, of one user (letter case aside) or of everyone for an empty user.
    void CancelAllJobs(const QString &user);
    // As CancelAllJobs, for jobs that are exactly paused or exactly in error.
    void CancelPausedJobs(const QString &user);

    // A print command as the kiosk and the service carry it out: a reserved printer name cancels
    // the user's jobs (all, or the paused ones); a resumed job also resumes its printer. With
    // `jobOwners`, a command for one job does nothing unless one of those accounts owns the job.
    void Execute(const QString &printerName, const QString &userFilter, quint32 jobId, quint32 command,
                 const QStringList &jobOwners = {});

    bool submittedHere(const platform::SpoolJob &job) const;
    void setLocalMachine(LocalMachineIdentity identity) { m_identity = std::move(identity); }

    ControlJob OnControlJob;
    void RequestPause(const QString &printer, quint32 jobId);
    void RequestResume(const QString &printer, quint32 jobId);
    void RequestDelete(const QString &printer, quint32 jobId);
    void RequestCancelAll();
    void RequestCancelPaused();

private:
    bool findJob(const QString &printer, quint32 jobId);
    bool ownsJob(const QStringList &owners, const QString &printer, quint32 jobId);
    template <typename Take>
    void cancelJobsOfThisComputer(const QString &user, Take take);

    platform::Spooler *m_spooler;
    LocalMachineIdentity m_identity;
    std::vector<Job> m_jobs;
    QSet<QString> m_pauseRefused;
};

} // namespace quaylo
