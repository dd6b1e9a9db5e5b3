#pragma once

#include <QFile>
#include <QString>

#ifdef Q_OS_WIN
// Windows keeps a folder writable whatever its attributes say, and Wine runs the tests as the
// Unix root: no folder can be made unwritable there.
#include <gtest/gtest.h>

#define QUAYLO_SKIP_WITHOUT_READ_ONLY_FOLDERS()                                                                        \
    GTEST_SKIP()                                                                                                       \
        << "a folder cannot be made unwritable for the tests on Windows (attributes do not bind, Wine runs as root)"

class ReadOnlyFolder
{
public:
    // Never made: the tests that would need one are skipped first.
    explicit ReadOnlyFolder(const QString &) { ADD_FAILURE() << "no read-only folders on Windows"; }
    void restore() {}
};
#else
#include <sys/fsuid.h>
#include <unistd.h>

#define QUAYLO_SKIP_WITHOUT_READ_ONLY_FOLDERS() static_cast<void>(0)

// Makes a folder unwritable for this thread while it exists, also when the tests run as root
// (whose permission checks the kernel skips): the folder drops to r-x, and root's file-system
// identity becomes an unprivileged user's (nobody:nogroup) until the guard ends. Files the
// thread reads meanwhile must be readable by others, as installed files are.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString path) : m_path(std::move(path))
    {
        m_mode = QFile::permissions(m_path);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::ExeOther);
        if (geteuid() == 0) {
            m_oldFsgid = setfsgid(kNobody);
            m_oldFsuid = setfsuid(kNobody);
        }
    }
    ~ReadOnlyFolder() { restore(); }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    void restore()
    {
        if (m_restored)
            return;
        m_restored = true;
        if (m_oldFsuid >= 0) {
            setfsuid(static_cast<uid_t>(m_oldFsuid));
            setfsgid(static_cast<gid_t>(m_oldFsgid));
        }
        QFile::setPermissions(m_path, m_mode);
    }

private:
    static constexpr uid_t kNobody = 65534;
    QString m_path;
    QFile::Permissions m_mode;
    int m_oldFsuid = -1;
    int m_oldFsgid = -1;
    bool m_restored = false;
};
#endif
