#pragma once

#include "platform/Spooler.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quaylo::platform {

// The kinds of change a spooler notification can report, several at once.
namespace jobchanges {
inline constexpr unsigned Added = 0x1;
inline constexpr unsigned Set = 0x2;
inline constexpr unsigned Deleted = 0x4;
inline constexpr unsigned Written = 0x8;
} // namespace jobchanges

// One field of one job, as a change notification carries it.
struct JobFieldValue
{
    enum class Field { Machine, User, Document, TotalPages, TotalBytes, BytesPrinted, PagesPrinted, Status, Copies, Orientation };
    std::uint32_t job = 0;
    Field field = Field::Status;
    std::string text;        // the names and the document
    std::int64_t number = 0; // everything else; an orientation of 2 is landscape
};

// The jobs of one printer as far as the watch knows them, kept per job id, and what each new
// look or notification changed about them.
class JobTable
{
public:
    explicit JobTable(SpoolPrinter printer) : m_printer(std::move(printer)) {}

    const SpoolPrinter &printer() const { return m_printer; }

    // A complete look at the printer's jobs: new ones were added, missing ones are gone.
    void replaceAll(const std::vector<SpoolJob> &jobs, std::vector<JobNotice> &notices);
    // A notification's fields, perhaps of several jobs. A job first seen here starts from
    // nothing, never from another job's fields; a job the spooler reports deleted is gone.
    void apply(unsigned changes, const std::vector<JobFieldValue> &values, std::vector<JobNotice> &notices);
    // The jobs that the values describe, each built from nothing (a refresh lists them all).
    std::vector<SpoolJob> jobsOf(const std::vector<JobFieldValue> &values) const;

private:
    SpoolJob blankJob(std::uint32_t id) const;

    SpoolPrinter m_printer;
    std::map<std::uint32_t, SpoolJob> m_jobs;
};

} // namespace quaylo::platform
