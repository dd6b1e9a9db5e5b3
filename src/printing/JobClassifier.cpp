#include "printing/JobClassifier.h"

#include <iterator>

namespace quaylo {

namespace {

namespace js = platform::jobstatus;

struct StatusRule
{
    std::uint32_t anyOf;
    TSpoolJobEvent event;
};

// In this order: a printed job is complete whatever else it shows, a job being deleted says
// nothing, and a job still spooling is in progress even when it is paused already.
constexpr StatusRule kStatusRules[] = {
    {js::Printed, sjePrinted},
    {js::Deleting, sjeNone},
    {js::Spooling | js::Printing, sjeProgress},
    {js::Error | js::Offline | js::PaperOut, sjeError},
    {js::Paused, sjePaused},
};

} // namespace

TSpoolJobEvent classifyStatus(std::uint32_t status)
{
    for (const StatusRule &rule : kStatusRules) {
        if (status & rule.anyOf)
            return rule.event;
    }
    return sjeNone;
}

TSpoolJobEvent classifyChange(platform::JobChange change, std::uint32_t status)
{
    switch (change) {
    case platform::JobChange::Added: return sjeNewJob;
    case platform::JobChange::Changed: return classifyStatus(status);
    case platform::JobChange::Written: return sjeProgress;
    case platform::JobChange::Gone: break;
    }
    return sjeNone;
}

} // namespace quaylo
