/*
 * Writes files with owner-only access and checks whether an existing file is a regular one of this
 * account with no access for others.
 */
#include "platform/PrivateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quaylo::platform {

bool writePrivateFile(const std::string &path, const std::string &content, std::string &error)
{
    // A link planted at the path is not followed to another file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool written = ::fchmod(fd, 0600) == 0; // a file that was there keeps its mode otherwise
    // write() may take only part of the content, so the loop goes on from done.
    for (std::size_t done = 0; written && done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<std::size_t>(n);
    }
    if (!written)
        error = std::strerror(errno);
    // close() can report a late write error; an earlier error keeps its own text.
    if (::close(fd) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    return written;
}

bool isPrivateFile(const std::string &path)
{
    // lstat() looks at the link itself, so a symbolic link fails the regular-file test.
    struct stat status = {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()
           && (status.st_mode & 077) == 0;
}

} // namespace quaylo::platform
