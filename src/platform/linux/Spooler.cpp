#include "platform/Spooler.h"

#include "platform/PollingJobWatch.h"

#include <cups/cups.h>

#include <chrono>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

namespace quaylo::platform {

namespace {

constexpr int kConnectTimeoutMs = 3000;
constexpr double kRequestTimeoutSeconds = 5.0;
constexpr auto kPollInterval = std::chrono::milliseconds(1000);
constexpr std::size_t kQueueCapacity = 1024;

// One connection to the CUPS server that CUPS_SERVER (or the client configuration) names. Calls
// made for the main thread wait a bounded time, so a hung cupsd never stalls the kiosk; the
// watch's own thread waits without that bound, which costs libcups a poll() before every read.
class Connection
{
public:
    enum Wait { Bounded, Unbounded };

    explicit Connection(Wait wait = Bounded)
    {
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr);
        if (m_http && wait == Bounded)
            httpSetTimeout(m_http, kRequestTimeoutSeconds, nullptr, nullptr);
    }
    ~Connection() { httpClose(m_http); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    explicit operator bool() const { return m_http != nullptr; }
    // The answer (null when there was none); the request is consumed.
    ipp_t *request(ipp_t *request) { return m_http ? cupsDoRequest(m_http, request, "/") : (ippDelete(request), nullptr); }

private:
    http_t *m_http = nullptr;
};

std::string printerUri(const std::string &printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", printer.c_str());
    return uri;
}

std::string text(ipp_attribute_t *attribute, int index = 0)
{
    const char *value = attribute ? ippGetString(attribute, index, nullptr) : nullptr;
    return value ? value : "";
}

bool hasValue(ipp_attribute_t *attribute, const char *wanted)
{
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i) {
        if (text(attribute, i) == wanted)
            return true;
    }
    return false;
}

// The printer's part of a job's status: a printer that is off line or out of paper.
std::uint32_t printerStatus(ipp_attribute_t *reasons)
{
    std::uint32_t status = 0;
    if (hasValue(reasons, "offline-report"))
        status |= jobstatus::Offline;
    if (hasValue(reasons, "media-empty") || hasValue(reasons, "media-empty-error") || hasValue(reasons, "media-needed"))
        status |= jobstatus::PaperOut;
    return status;
}

// A job still receiving its data, or held with none of it complete yet, is spooling: releasing
// it now would make cupsd abort it for having no files.
bool stillSpooling(ipp_jstate_t state, ipp_attribute_t *reasons, int documents)
{
    return (state == IPP_JSTATE_PENDING || state == IPP_JSTATE_HELD) && (hasValue(reasons, "job-incoming") || documents == 0);
}

std::uint32_t jobStatus(ipp_jstate_t state, ipp_attribute_t *reasons, int documents)
{
    if (stillSpooling(state, reasons, documents))
        return jobstatus::Spooling;
    switch (state) {
    case IPP_JSTATE_HELD: return jobstatus::Paused;
    case IPP_JSTATE_PROCESSING: return jobstatus::Printing;
    case IPP_JSTATE_STOPPED: return jobstatus::Error;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED: return jobstatus::Deleting;
    case IPP_JSTATE_COMPLETED: return jobstatus::Printed;
    default: return 0; // pending: queued, nothing happened to it yet
    }
}

struct CupsJob
{
    SpoolJob job;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    bool spooling = false;
};

// Everything the print control reads of a job, and the part that changes while it waits.
const char *const kJobAttributes[] = {"job-id", "job-state", "job-state-reasons", "job-name", "job-originating-user-name",
                                      "job-originating-host-name", "job-printer-uri", "number-of-documents",
                                      "job-media-sheets-completed", "job-impressions", "job-k-octets", "copies",
                                      "orientation-requested"};
const char *const kJobStateAttributes[] = {"job-id", "job-state", "job-state-reasons", "job-printer-uri", "number-of-documents",
                                           "job-media-sheets-completed"};

std::string printerOfUri(const std::string &uri)
{
    const auto slash = uri.rfind('/');
    return slash == std::string::npos ? uri : uri.substr(slash + 1);
}

// The jobs an answer describes, one group of attributes each.
std::vector<CupsJob> jobsOf(ipp_t *answer, const std::map<std::string, std::uint32_t> &printerStates)
{
    std::vector<CupsJob> jobs;
    if (!answer)
        return jobs;
    ipp_attribute_t *attribute = ippFirstAttribute(answer);
    while (attribute) {
        while (attribute && ippGetGroupTag(attribute) != IPP_TAG_JOB)
            attribute = ippNextAttribute(answer);
        if (!attribute)
            break;
        CupsJob entry;
        ipp_attribute_t *reasons = nullptr;
        int documents = -1;
        for (; attribute && ippGetGroupTag(attribute) == IPP_TAG_JOB; attribute = ippNextAttribute(answer)) {
            const std::string name = ippGetName(attribute) ? ippGetName(attribute) : "";
            SpoolJob &job = entry.job;
            if (name == "job-id")
                job.id = static_cast<std::uint32_t>(ippGetInteger(attribute, 0));
            else if (name == "job-state")
                entry.state = static_cast<ipp_jstate_t>(ippGetInteger(attribute, 0));
            else if (name == "job-state-reasons")
                reasons = attribute;
            else if (name == "job-name")
                job.document = text(attribute);
            else if (name == "job-originating-user-name")
                job.user = text(attribute);
            else if (name == "job-originating-host-name")
                job.machine = text(attribute);
            else if (name == "job-printer-uri")
                job.printer = printerOfUri(text(attribute));
            else if (name == "number-of-documents")
                documents = ippGetInteger(attribute, 0);
            else if (name == "job-media-sheets-completed")
                job.pagesPrinted = ippGetInteger(attribute, 0);
            else if (name == "job-impressions")
                job.totalPages = ippGetInteger(attribute, 0);
            else if (name == "job-k-octets")
                job.totalBytes = std::int64_t{ippGetInteger(attribute, 0)} * 1024;
            else if (name == "copies")
                job.copies = ippGetInteger(attribute, 0);
            else if (name == "orientation-requested")
                job.landscape = ippGetInteger(attribute, 0) == IPP_ORIENT_LANDSCAPE; // anything else: not landscape
        }
        // A job of another user comes without its document count: only the state tells.
        entry.spooling = stillSpooling(entry.state, reasons, documents < 0 ? 1 : documents);
        entry.job.status = jobStatus(entry.state, reasons, documents < 0 ? 1 : documents);
        if (const auto found = printerStates.find(entry.job.printer); found != printerStates.end())
            entry.job.status |= found->second;
        if (entry.job.id != 0)
            jobs.push_back(std::move(entry));
    }
    ippDelete(answer);
    return jobs;
}

template <std::size_t Count>
ipp_t *jobsRequest(ipp_op_t operation, const std::string &printer, const char *const (&attributes)[Count])
{
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printer.empty() ? "ipp://localhost/" : printerUri(printer).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(Count), nullptr, attributes);
    return request;
}

// The not-completed jobs of one printer ("" for all), each as the spooler sees it now.
template <std::size_t Count = std::size(kJobAttributes)>
std::vector<CupsJob> readJobs(Connection &cups, const std::string &printer, const std::map<std::string, std::uint32_t> &printerStates,
                              const char *const (&attributes)[Count] = kJobAttributes, bool *answered = nullptr)
{
    ipp_t *request = jobsRequest(IPP_OP_GET_JOBS, printer, attributes);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    ipp_t *answer = cups.request(request);
    if (answered)
        *answered = answer && ippGetStatusCode(answer) <= IPP_STATUS_OK_CONFLICTING;
    return jobsOf(answer, printerStates);
}

std::optional<CupsJob> readJob(Connection &cups, const std::string &printer, std::uint32_t id)
{
    ipp_t *request = jobsRequest(IPP_OP_GET_JOB_ATTRIBUTES, printer, kJobAttributes);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", static_cast<int>(id));
    auto jobs = jobsOf(cups.request(request), {});
    if (jobs.empty())
        return std::nullopt;
    return std::move(jobs.front());
}

struct PrinterSnapshot
{
    std::vector<SpoolPrinter> printers;
    std::map<std::string, std::uint32_t> states; // printer name → its part of the job status
};

PrinterSnapshot readPrinters(Connection &cups)
{
    static const char *const attributes[] = {"printer-name", "device-uri", "printer-state", "printer-state-reasons"};
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", std::size(attributes), nullptr, attributes);
    PrinterSnapshot snapshot;
    ipp_t *answer = cups.request(request);
    if (!answer)
        return snapshot;
    ipp_attribute_t *attribute = ippFirstAttribute(answer);
    while (attribute) {
        while (attribute && ippGetGroupTag(attribute) != IPP_TAG_PRINTER)
            attribute = ippNextAttribute(answer);
        if (!attribute)
            break;
        SpoolPrinter printer;
        std::uint32_t state = 0;
        for (; attribute && ippGetGroupTag(attribute) == IPP_TAG_PRINTER; attribute = ippNextAttribute(answer)) {
            const std::string name = ippGetName(attribute) ? ippGetName(attribute) : "";
            if (name == "printer-name")
                printer.name = text(attribute);
            else if (name == "device-uri")
                printer.port = text(attribute);
            else if (name == "printer-state")
                printer.paused = ippGetInteger(attribute, 0) == IPP_PSTATE_STOPPED;
            else if (name == "printer-state-reasons")
                state = printerStatus(attribute);
        }
        if (printer.name.empty())
            continue;
        printer.server = cupsServer();
        snapshot.states[printer.name] = state;
        snapshot.printers.push_back(std::move(printer));
    }
    ippDelete(answer);
    return snapshot;
}

bool jobOperation(ipp_op_t operation, const std::string &printer, std::uint32_t job)
{
    Connection cups;
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", static_cast<int>(job));
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t *answer = cups.request(request);
    const bool done = answer && ippGetStatusCode(answer) <= IPP_STATUS_OK_CONFLICTING;
    ippDelete(answer);
    return done;
}

bool printerOperation(ipp_op_t operation, const std::string &printer)
{
    Connection cups;
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t *answer = cups.request(request);
    const bool done = answer && ippGetStatusCode(answer) <= IPP_STATUS_OK_CONFLICTING;
    ippDelete(answer);
    return done;
}

// The watch's look: the changing part of every job each second; the printers and their state
// every tenth look; a job's other fields (owner, name, copies ...) only the first time it is seen.
// One connection serves look after look, and is made anew when cupsd went away.
class JobLook
{
public:
    std::optional<PollingJobWatch::Look> operator()()
    {
        if (!m_cups || !*m_cups)
            m_cups = std::make_shared<Connection>(Connection::Unbounded);
        if (!*m_cups)
            return std::nullopt;
        if (m_printers.printers.empty() || ++m_looksSincePrinters >= kLooksPerPrinterRead) {
            m_printers = readPrinters(*m_cups);
            m_looksSincePrinters = 0;
            if (m_printers.printers.empty()) {
                m_cups.reset(); // no answer (or nothing to watch): a new connection next time
                return std::nullopt;
            }
        }
        bool answered = false;
        auto jobs = readJobs(*m_cups, std::string(), m_printers.states, kJobStateAttributes, &answered);
        if (!answered) {
            m_cups.reset();
            m_printers = {};
            return std::nullopt;
        }
        PollingJobWatch::Look look;
        std::map<Key, SpoolJob> details;
        for (CupsJob &entry : jobs) {
            const Key key{entry.job.printer, entry.job.id};
            auto known = m_details.find(key);
            if (known == m_details.end()) {
                const auto full = readJob(*m_cups, entry.job.printer, entry.job.id);
                if (!full)
                    continue; // gone meanwhile
                known = m_details.emplace(key, full->job).first;
            }
            SpoolJob job = known->second;
            job.status = entry.job.status;
            job.pagesPrinted = entry.job.pagesPrinted;
            details.emplace(key, known->second);
            look.jobs.push_back(std::move(job));
        }
        m_details = std::move(details);
        look.printers = m_printers.printers;
        return look;
    }

private:
    static constexpr int kLooksPerPrinterRead = 10;
    using Key = std::pair<std::string, std::uint32_t>;
    std::shared_ptr<Connection> m_cups; // shared: the watch keeps a copy of this look
    PrinterSnapshot m_printers;
    int m_looksSincePrinters = 0;
    std::map<Key, SpoolJob> m_details;
};

class CupsSpooler : public Spooler
{
public:
    std::vector<SpoolPrinter> printers() override
    {
        Connection cups;
        return readPrinters(cups).printers;
    }

    std::vector<SpoolJob> jobs(const std::string &printer) override
    {
        Connection cups;
        const PrinterSnapshot printersNow = readPrinters(cups);
        std::vector<SpoolJob> jobs;
        for (CupsJob &entry : readJobs(cups, printer, printersNow.states))
            jobs.push_back(std::move(entry.job));
        return jobs;
    }

    // Holding a job that prints already would make CUPS print it again from the start.
    bool holdJob(const std::string &printer, std::uint32_t job) override
    {
        const auto state = stateOf(printer, job);
        return state && state->state != IPP_JSTATE_PROCESSING && jobOperation(IPP_OP_HOLD_JOB, printer, job);
    }

    // A job still receiving its data would be aborted for having no files.
    bool releaseJob(const std::string &printer, std::uint32_t job) override
    {
        const auto state = stateOf(printer, job);
        return state && !state->spooling && jobOperation(IPP_OP_RELEASE_JOB, printer, job);
    }

    bool cancelJob(const std::string &printer, std::uint32_t job) override { return jobOperation(IPP_OP_CANCEL_JOB, printer, job); }
    bool restartJob(const std::string &printer, std::uint32_t job) override { return jobOperation(IPP_OP_RESTART_JOB, printer, job); }
    bool pausePrinter(const std::string &printer) override { return printerOperation(IPP_OP_PAUSE_PRINTER, printer); }
    bool resumePrinter(const std::string &printer) override { return printerOperation(IPP_OP_RESUME_PRINTER, printer); }

    // CUPS's own notifications are pull-only: a look a second is as quick, and heals itself
    // after a cupsd restart.
    void startWatch(std::function<void()> wake) override { m_watch.start(std::move(wake)); }
    void setWatching(bool watching) override { m_watch.setWatching(watching); }
    std::vector<JobNotice> takeNotices(bool &overflowed) override { return m_watch.take(overflowed); }

private:
    std::optional<CupsJob> stateOf(const std::string &printer, std::uint32_t job)
    {
        Connection cups;
        for (CupsJob &entry : readJobs(cups, printer, {})) {
            if (entry.job.id == job)
                return std::move(entry);
        }
        return std::nullopt;
    }

    PollingJobWatch m_watch{JobLook(), kPollInterval, kQueueCapacity};
};

} // namespace

std::unique_ptr<Spooler> openSpooler(std::string &error)
{
    Connection cups;
    if (!cups) {
        error = std::string("cannot reach the CUPS server ") + cupsServer();
        return nullptr;
    }
    return std::make_unique<CupsSpooler>();
}

} // namespace quaylo::platform
