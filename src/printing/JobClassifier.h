#pragma once

#include "platform/Spooler.h"

#include <cstdint>

namespace quaylo {

// What a change of a print job means to the print control.
enum TSpoolJobEvent : std::uint8_t {
    sjeNone = 0,
    sjeNewJob = 1,
    sjeProgress = 2, // spooling, printing or data written
    sjePaused = 3,
    sjePrinted = 6,
    sjeError = 7, // error, offline or paper out
};

// The event of a job's status bits: the first rule whose bits the status has decides.
TSpoolJobEvent classifyStatus(std::uint32_t status);
// The event of a change: a new job, data written, or a changed job by its status; a job gone
// from the queue says nothing more.
TSpoolJobEvent classifyChange(platform::JobChange change, std::uint32_t status);

} // namespace quaylo
