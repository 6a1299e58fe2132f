/*
 * Holds an exclusive, non-blocking flock on one file while the object lives; m_fd is the only
 * state, -1 meaning no lock held, and the destructor releases it.
 */
#include "app/SingleInstanceLock.h"

#include <QDir>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tarvel {

SingleInstanceLock::SingleInstanceLock(QString lockPath) : m_path(std::move(lockPath)) {}

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

QString SingleInstanceLock::defaultPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/Tarvel.lock");
}

bool SingleInstanceLock::tryLock()
{
    // A second call while the lock is held succeeds without reopening the file.
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // a folder we cannot write must not keep the program from starting
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting, and the descriptor is
    // closed so it does not stay open.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void SingleInstanceLock::release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace tarvel
