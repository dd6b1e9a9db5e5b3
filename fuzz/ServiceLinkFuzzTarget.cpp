/*
 * Drives one terminal service with fuzz bytes along two paths: cut into chunks through a frame
 * reassembler that hands each finished message to the service, and then as a single message with
 * no frame. The service sits on an in-memory registry and on quiet replacements for the spooler,
 * the switch and the policies. It is built on the first usable call and kept, so whatever state it
 * holds carries over from one input to the next.
 */
#include "ServiceLinkFuzzTarget.h"

#include "platform/MemoryRegistry.h"
#include "protocol/FrameReassembler.h"
#include "service/TQuayloService.h"

namespace quaylo::fuzz {

namespace {

// Two printers with a job of the kiosk's account and one of another; remembers nothing, so a long
// run does not grow.
class QuietSpooler : public platform::Spooler
{
public:
    std::vector<platform::SpoolPrinter> printers() override { return {{"Receipts", "usb://x", "", ""}, {"Office", "", "", ""}}; }
    std::vector<platform::SpoolJob> jobs(const std::string &printer) override
    {
        // Any printer name gets these two jobs, even one that printers() does not list. Job 7
        // carries the account name that Service sets as the kiosk's, job 8 another.
        return {platform::SpoolJob{7, printer, "localhost", "kiosk"}, platform::SpoolJob{8, printer, "localhost", "guest"}};
    }
    bool holdJob(const std::string &, std::uint32_t) override { return true; }
    bool releaseJob(const std::string &, std::uint32_t) override { return true; }
    bool cancelJob(const std::string &, std::uint32_t) override { return true; }
    bool restartJob(const std::string &, std::uint32_t) override { return true; }
    bool pausePrinter(const std::string &) override { return true; }
    bool resumePrinter(const std::string &) override { return true; }
    void startWatch(std::function<void()>) override {}
    void setWatching(bool) override {}
    std::vector<platform::JobNotice> takeNotices(bool &overflowed) override
    {
        overflowed = false;
        return {};
    }
};

class QuietSwitch : public platform::CtrlAltDelSwitch
{
public:
    bool setEnabled(bool) override { return true; }
};

// Takes every request, and says now and then that one could not be put in force.
class QuietPolicies : public SecurityPolicyManager
{
public:
    QString ApplyFor(const SecurityPolicyRequest &request) override
    {
        // The length alone decides, so a saved input gets the same answer on each run: 0, 3 or 6
        // characters give a null string, 4 come back whole, and 400 are cut to 300.
        return request.SecurityIds.size() % 3 == 0 ? QString() : request.SecurityIds.left(300);
    }
};

struct Service
{
    Service()
    {
        TQuayloService::Parts parts;
        parts.spooler = std::make_unique<QuietSpooler>();
        parts.ctrlAltDel = std::make_unique<QuietSwitch>();
        parts.peerAccount = [](const QIODevice &) { return std::optional<platform::PeerAccount>(); };
        service = std::make_unique<TQuayloService>(std::make_shared<platform::MemoryRegistry>(), std::move(parts));
        service->LocalConfig.setKioskAccount(QStringLiteral("kiosk"));
        service->AddSecurityPolicyManager(&policies);
    }
    // Declared before the service, so it is destroyed after it: the service is given a pointer to
    // this member.
    QuietPolicies policies;
    std::unique_ptr<TQuayloService> service;
};

} // namespace

std::size_t fuzzServiceLinkInput(const std::uint8_t *data, std::size_t size)
{
    static Service target;
    if (size < 2)
        return 0;
    // The added one keeps the step from being zero, which would never end the loop below: byte 0
    // gives chunks of 1, byte 255 chunks of 256.
    const auto chunkSize = static_cast<qsizetype>(data[0]) + 1;
    const platform::PeerAccount peer = data[1] & 1 ? platform::PeerAccount{"root", "0", true} : platform::PeerAccount{"kiosk", "1001", false};
    const QByteArrayView stream(reinterpret_cast<const char *>(data + 2), static_cast<qsizetype>(size - 2));
    std::size_t handled = 0;
    std::size_t answers = 0;
    const TQuayloService::Reply reply = [&answers](const QByteArray &) { ++answers; };
    FrameReassembler reassembler;
    reassembler.setMaxPayloadLength(TQuayloService::MaxLinkMessage);
    const FrameReassembler::Deliver deliver = [&](const QByteArray &message) {
        ++handled;
        target.service->HandleKioskMessage(peer, message, reply);
    };
    for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
        // The last chunk is cut to what is left: 10 bytes in chunks of 4 arrive as 4, 4 and 2. A
        // broken link ends the feeding, but the unframed message below is still handled.
        if (reassembler.feed(stream.sliced(at, std::min(chunkSize, stream.size() - at)), deliver) == FrameReassembler::Result::BrokenLink)
            break;
    }
    // The bytes as one message too, so that the records are reached without a frame around them.
    target.service->HandleKioskMessage(peer, stream.first(std::min(stream.size(), TQuayloService::MaxLinkMessage)), reply);
    // The one added is the unframed message, which does not pass through deliver.
    return handled + 1;
}

} // namespace quaylo::fuzz
