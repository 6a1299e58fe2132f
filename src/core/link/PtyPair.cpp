/*
 * Creates and tears down a pseudo-terminal pair and an optional symbolic link naming its slave.
 * open() allocates the master, opens the slave by the name the kernel reports and sets both ends
 * raw; linkSlave() then publishes that slave path under a chosen name. close(), the destructor and
 * move assignment release the link before the descriptors, and the link is removed only while it
 * still points at this pair's slave. Moves hand over descriptors and paths and leave the source
 * empty, so each descriptor is closed by one object.
 */
#include "link/PtyPair.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace tarvel {

namespace {

// Writes "what: reason" from errno only when the caller passed somewhere to put it, and returns
// false so that failure paths can return its result directly.
bool setError(QString* error, const QString& what, int err)
{
    if (error)
        *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    return false;
}

// Failures are ignored, so a terminal whose attributes cannot be read keeps its settings.
// cfmakeraw turns off echo, line editing and character translation; CLOCAL makes the line ignore
// modem status and CREAD enables the receiver.
void makeRaw(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return;
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    ::tcsetattr(fd, TCSANOW, &t);
}

} // namespace

PtyPair::~PtyPair()
{
    close();
}

// The source's strings are cleared too, so that its destructor finds no link path and leaves alone
// the link now owned here.
PtyPair::PtyPair(PtyPair&& other) noexcept
    : m_master(std::exchange(other.m_master, -1)),
      m_slave(std::exchange(other.m_slave, -1)),
      m_slavePath(std::move(other.m_slavePath)),
      m_linkPath(std::move(other.m_linkPath))
{
    other.m_slavePath.clear();
    other.m_linkPath.clear();
}

PtyPair& PtyPair::operator=(PtyPair&& other) noexcept
{
    if (this != &other) {
        // Releases this object's own link and descriptors before taking over the other's.
        close();
        m_master = std::exchange(other.m_master, -1);
        m_slave = std::exchange(other.m_slave, -1);
        m_slavePath = std::move(other.m_slavePath);
        m_linkPath = std::move(other.m_linkPath);
        other.m_slavePath.clear();
        other.m_linkPath.clear();
    }
    return *this;
}

bool PtyPair::open(QString* error)
{
    // Reopening first releases any previous pair and its link.
    close();
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0)
        return setError(error, QStringLiteral("Cannot create a pseudo-terminal"), errno);
    char name[128];
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
        // errno is saved before close(), which may overwrite it.
        const int err = errno;
        ::close(master);
        return setError(error, QStringLiteral("Cannot prepare the pseudo-terminal"), err);
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) {
        const int err = errno;
        ::close(master);
        return setError(error, QStringLiteral("Cannot open %1").arg(QString::fromLocal8Bit(name)), err);
    }
    makeRaw(slave);
    makeRaw(master);
    // Members are set only after every step has succeeded, so any failure leaves the object
    // closed.
    m_master = master;
    m_slave = slave;
    m_slavePath = QString::fromLocal8Bit(name);
    return true;
}

bool PtyPair::linkSlave(const QString& linkPath, QString* error)
{
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("No pseudo-terminal to link");
        return false;
    }
    const QByteArray target = QFile::encodeName(m_slavePath);
    const QByteArray link = QFile::encodeName(linkPath);
    const QFileInfo info(linkPath);
    // A dangling symbolic link does not count as existing here, so it is replaced like any other
    // link.
    if (info.exists() && !info.isSymLink()) {
        if (error)
            *error = QStringLiteral("%1 exists and is not a symbolic link; it is left alone").arg(linkPath);
        return false;
    }
    if (!QFileInfo(info.absolutePath()).isDir()) {
        if (error)
            *error = QStringLiteral("The folder of %1 does not exist").arg(linkPath);
        return false;
    }
    // A fresh link under a temporary name renamed over the old one, so that a
    // reader never finds the path missing or half made.
    const QByteArray temp = link + ".tmp" + QByteArray::number(qint64(::getpid()));
    ::unlink(temp.constData());
    // The stale temporary from an earlier failed attempt was removed first, because symlink()
    // refuses a name that already exists.
    if (::symlink(target.constData(), temp.constData()) != 0)
        return setError(error, QStringLiteral("Cannot create the link %1").arg(linkPath), errno);
    // rename() replaces a link already at the destination in one step.
    if (::rename(temp.constData(), link.constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return setError(error, QStringLiteral("Cannot create the link %1").arg(linkPath), err);
    }
    // The old link is dropped only after the new one stands, and not when the path is unchanged,
    // where removing it would delete the link just made.
    if (m_linkPath != linkPath)
        removeOwnLink();
    m_linkPath = linkPath;
    return true;
}

void PtyPair::removeOwnLink()
{
    if (m_linkPath.isEmpty())
        return;
    // Another pair may have taken the path over since; its link stays.
    const QByteArray link = QFile::encodeName(m_linkPath);
    char buffer[4096];
    // One byte of the buffer is held back; an error or empty result leaves the link where it is.
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer - 1);
    if (n > 0 && QByteArray(buffer, qsizetype(n)) == QFile::encodeName(m_slavePath))
        ::unlink(link.constData());
    // The path is forgotten even when the link was left, so a later close does not look at it
    // again.
    m_linkPath.clear();
}

void PtyPair::close()
{
    // Must run before the slave path is cleared, because it compares the link's target with that
    // path.
    removeOwnLink();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
    m_slavePath.clear();
}

} // namespace tarvel
