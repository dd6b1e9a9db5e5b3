#include "platform/JobTable.h"

#include <algorithm>

namespace quaylo::platform {

namespace {

void setField(SpoolJob &job, const JobFieldValue &value)
{
    using Field = JobFieldValue::Field;
    switch (value.field) {
    case Field::Machine: job.machine = value.text; break;
    case Field::User: job.user = value.text; break;
    case Field::Document: job.document = value.text; break;
    case Field::TotalPages: job.totalPages = static_cast<int>(value.number); break;
    case Field::TotalBytes: job.totalBytes = value.number; break;
    case Field::BytesPrinted: job.bytesPrinted = value.number; break;
    case Field::PagesPrinted: job.pagesPrinted = static_cast<int>(value.number); break;
    case Field::Status: job.status = static_cast<std::uint32_t>(value.number); break;
    case Field::Copies: job.copies = static_cast<int>(value.number); break;
    case Field::Orientation: job.landscape = value.number == 2; break; // anything unknown is not landscape
    }
}

// The job ids in the order the values first name them.
std::vector<std::uint32_t> jobIds(const std::vector<JobFieldValue> &values)
{
    std::vector<std::uint32_t> ids;
    for (const JobFieldValue &value : values) {
        if (std::find(ids.begin(), ids.end(), value.job) == ids.end())
            ids.push_back(value.job);
    }
    return ids;
}

} // namespace

SpoolJob JobTable::blankJob(std::uint32_t id) const
{
    SpoolJob job;
    job.id = id;
    job.printer = m_printer.name;
    return job;
}

void JobTable::replaceAll(const std::vector<SpoolJob> &jobs, std::vector<JobNotice> &notices)
{
    std::map<std::uint32_t, SpoolJob> now;
    for (const SpoolJob &job : jobs) {
        if (job.status & jobstatus::Deleted)
            continue;
        const auto before = m_jobs.find(job.id);
        if (before == m_jobs.end())
            notices.push_back({JobChange::Added, m_printer, job});
        else if (!(before->second == job))
            notices.push_back({JobChange::Changed, m_printer, job});
        now.insert_or_assign(job.id, job);
    }
    for (const auto &[id, job] : m_jobs) {
        if (!now.contains(id))
            notices.push_back({JobChange::Gone, m_printer, job});
    }
    m_jobs = std::move(now);
}

std::vector<SpoolJob> JobTable::jobsOf(const std::vector<JobFieldValue> &values) const
{
    std::vector<SpoolJob> jobs;
    for (const std::uint32_t id : jobIds(values)) {
        SpoolJob job = blankJob(id);
        for (const JobFieldValue &value : values) {
            if (value.job == id)
                setField(job, value);
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

void JobTable::apply(unsigned changes, const std::vector<JobFieldValue> &values, std::vector<JobNotice> &notices)
{
    for (const std::uint32_t id : jobIds(values)) {
        const auto known = m_jobs.find(id);
        const bool isNew = known == m_jobs.end();
        SpoolJob job = isNew ? blankJob(id) : known->second;
        for (const JobFieldValue &value : values) {
            if (value.job == id)
                setField(job, value);
        }
        if (job.status & jobstatus::Deleted) {
            if (isNew)
                continue; // gone before it was seen
            if (!(job == known->second)) // its last status may say it was printed
                notices.push_back({JobChange::Changed, m_printer, job});
            notices.push_back({JobChange::Gone, m_printer, job});
            m_jobs.erase(known);
            continue;
        }
        const JobChange change = isNew                              ? JobChange::Added
                                 : (changes & jobchanges::Set)      ? JobChange::Changed
                                 : (changes & jobchanges::Written) ? JobChange::Written
                                                                    : JobChange::Changed;
        notices.push_back({change, m_printer, job});
        m_jobs.insert_or_assign(job.id, job);
    }
}

} // namespace quaylo::platform
