#include "platform/PseudoTerminal.h"

#include "platform/BuildTree.h"

#include "platform/win32/Utf16.h"

#include <windows.h>

#include <sstream>
#include <utility>
#include <vector>

namespace quaylo::platform {

namespace {

// Windows makes no serial lines in software; a null-modem driver (com0com on a PC, two linked
// pseudo-terminals under Wine) gives port pairs, listed in QUAYLO_NULL_MODEM_PAIRS as
// "COM1=COM2;COM3=COM4": the device's users open the first port of a pair, the simulator the second.
std::vector<std::pair<std::string, std::string>> configuredPairs()
{
    std::vector<std::pair<std::string, std::string>> pairs;
    // Only a program run from a build tree takes the list: an installed one opens no port it is told to.
    std::istringstream list(developerOverride("QUAYLO_NULL_MODEM_PAIRS"));
    std::string pair;
    while (std::getline(list, pair, ';')) {
        const auto equals = pair.find('=');
        if (equals != std::string::npos && equals > 0 && equals + 1 < pair.size())
            pairs.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    }
    return pairs;
}

std::string lastError(const std::string &what)
{
    return what + " (error " + std::to_string(GetLastError()) + ")";
}

class NullModemLine final : public PseudoTerminal
{
public:
    NullModemLine(HANDLE claim, HANDLE port, std::string devicePort)
        : m_claim(claim),
          m_port(port),
          m_devicePort(std::move(devicePort))
    {}
    ~NullModemLine() override
    {
        CloseHandle(m_port);
        CloseHandle(m_claim);
    }
    NullModemLine(const NullModemLine &) = delete;
    NullModemLine &operator=(const NullModemLine &) = delete;

    std::string devicePath() const override { return m_devicePort; }
    int readHandle() const override { return -1; } // no descriptor to wait on: read() is polled
    bool closingHangsUp() const override { return false; }

    long read(char *buffer, std::size_t size) override
    {
        DWORD got = 0;
        if (!ReadFile(m_port, buffer, static_cast<DWORD>(size), &got, nullptr))
            return -1;
        return static_cast<long>(got);
    }

    bool write(const char *data, std::size_t size) override
    {
        DWORD written = 0;
        return WriteFile(m_port, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
    }

private:
    HANDLE m_claim; // a pair is one test's at a time
    HANDLE m_port;
    std::string m_devicePort;
};

// Raw bytes, and reads that return at once with what has arrived.
bool makeRaw(HANDLE port)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb))
        return false;
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = 1000;
    return SetCommState(port, &dcb) && SetCommTimeouts(port, &timeouts);
}

} // namespace

std::unique_ptr<PseudoTerminal> openPseudoTerminal(std::string &error)
{
    const auto pairs = configuredPairs();
    if (pairs.empty()) {
        error = "no serial line pair: Windows makes none in software; list a null-modem driver's port pairs "
                "in QUAYLO_NULL_MODEM_PAIRS (e.g. COM1=COM2)";
        return nullptr;
    }
    for (const auto &[devicePort, ownPort] : pairs) {
        HANDLE claim = CreateMutexW(nullptr, TRUE, win32::toWide("Local\\quaylo-null-modem-" + ownPort).c_str());
        if (!claim)
            continue;
        if (GetLastError() == ERROR_ALREADY_EXISTS) {
            CloseHandle(claim);
            continue; // another simulator has this pair
        }
        HANDLE port = CreateFileW(win32::toWide("\\\\.\\" + ownPort).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (port == INVALID_HANDLE_VALUE) {
            error = lastError("cannot open " + ownPort);
            CloseHandle(claim);
            continue;
        }
        if (!makeRaw(port)) {
            error = lastError("cannot set " + ownPort + " to raw bytes");
            CloseHandle(port);
            CloseHandle(claim);
            continue;
        }
        PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR);
        return std::make_unique<NullModemLine>(claim, port, devicePort);
    }
    if (error.empty())
        error = "every null-modem port pair in QUAYLO_NULL_MODEM_PAIRS is in use";
    return nullptr;
}

} // namespace quaylo::platform
