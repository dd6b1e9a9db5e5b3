#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace quaylo::platform {

// A serial line made in software: a program opens devicePath() like any serial port, and what it
// writes is read here (and the other way round). Serial-device simulators stand on it. Linux: a
// pseudo-terminal; Windows: one end of a null-modem driver's port pair (QUAYLO_NULL_MODEM_PAIRS).
class PseudoTerminal
{
public:
    virtual ~PseudoTerminal() = default;

    virtual std::string devicePath() const = 0;
    // A handle that becomes readable when bytes arrive (a file descriptor), or -1 where the
    // system gives none: then read() is to be polled.
    virtual int readHandle() const = 0;
    // What has arrived, without waiting: the byte count, 0 when nothing, -1 on a failure.
    virtual long read(char *buffer, std::size_t size) = 0;
    virtual bool write(const char *data, std::size_t size) = 0;
    // Whether closing this end hangs the line up for the program on devicePath(): a
    // pseudo-terminal does; the other port of a null-modem pair stays as it was.
    virtual bool closingHangsUp() const = 0;
};

// A new line in raw mode (no echo, no character translation); nothing, with the reason in
// `error`, where the system has none.
std::unique_ptr<PseudoTerminal> openPseudoTerminal(std::string &error);

} // namespace quaylo::platform
