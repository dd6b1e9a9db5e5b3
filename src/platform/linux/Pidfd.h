#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace quaylo::platform {

// A process held by a descriptor, whose id cannot be reused under it. Through the system calls:
// this glibc's <sys/pidfd.h> declares them without C linkage.
inline int openPidfd(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

inline int signalPidfd(int fd, int signal)
{
    return static_cast<int>(syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0));
}

} // namespace quaylo::platform
