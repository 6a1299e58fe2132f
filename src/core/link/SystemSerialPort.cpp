/*
 * Forwards every SerialPort call to a port chosen anew on each open(): the pseudo-terminal variant
 * when the device is a pty slave, otherwise the plain termios port. Before any open, calls that
 * report success fail with "The port is not open" and the rest return zero or empty values.
 * close() keeps the inner port, so its settings and last error stay readable, and the warnings of
 * every port opened are gathered across reopens.
 */
#include "link/SystemSerialPort.h"

#include "link/PtySerialPort.h"

namespace tarvel {

SystemSerialPort::SystemSerialPort(Clock& clock, QString sysRoot) : m_clock(clock), m_sysRoot(std::move(sysRoot)) {}

SystemSerialPort::~SystemSerialPort() = default;

bool SystemSerialPort::open(const QString& device)
{
    // The previous port is closed here; assigning m_port below then destroys it.
    close();
    m_device = device;
    m_pty = PtySerialPort::isPseudoTerminal(device);
    if (m_pty)
        m_port = std::make_unique<PtySerialPort>(m_clock, m_sysRoot);
    else
        m_port = std::make_unique<PosixSerialPort>(m_clock, m_sysRoot);
    const bool ok = m_port->open(device);
    m_error = m_port->errorString();
    for (const QString& w : m_port->warnings()) {
        if (!m_warnings.contains(w))
            m_warnings << w;
    }
    return ok;
}

void SystemSerialPort::close()
{
    // The inner port is kept after closing, so lineSettings() and errorString() still reach it.
    if (m_port)
        m_port->close();
}

bool SystemSerialPort::isOpen() const
{
    // Also false after close(), since the kept inner port reports its own state.
    return m_port && m_port->isOpen();
}

QString SystemSerialPort::deviceName() const
{
    return m_device;
}

bool SystemSerialPort::configure(const LineSettings& settings)
{
    if (!m_port) {
        m_error = QStringLiteral("The port is not open");
        return false;
    }
    const bool ok = m_port->configure(settings);
    m_error = m_port->errorString();
    return ok;
}

LineSettings SystemSerialPort::lineSettings() const
{
    // Default settings until a port has been opened.
    return m_port ? m_port->lineSettings() : LineSettings();
}

bool SystemSerialPort::setRts(bool on)
{
    if (!m_port) {
        m_error = QStringLiteral("The port is not open");
        return false;
    }
    const bool ok = m_port->setRts(on);
    m_error = m_port->errorString();
    return ok;
}

void SystemSerialPort::discardInput()
{
    if (m_port)
        m_port->discardInput();
}

void SystemSerialPort::discardOutput()
{
    if (m_port)
        m_port->discardOutput();
}

bool SystemSerialPort::write(const QByteArray& bytes)
{
    if (!m_port) {
        m_error = QStringLiteral("The port is not open");
        return false;
    }
    const bool ok = m_port->write(bytes);
    m_error = m_port->errorString();
    return ok;
}

qint64 SystemSerialPort::waitForBytes(qint64 count, qint64 deadlineMs)
{
    // Zero before any open, so a waiting caller gets no bytes instead of blocking.
    return m_port ? m_port->waitForBytes(count, deadlineMs) : 0;
}

qint64 SystemSerialPort::bytesAvailable()
{
    return m_port ? m_port->bytesAvailable() : 0;
}

QByteArray SystemSerialPort::read(qint64 maxBytes)
{
    return m_port ? m_port->read(maxBytes) : QByteArray();
}

QString SystemSerialPort::errorString() const
{
    // The inner port's message wins when it has one; otherwise the one recorded here, such as "The
    // port is not open", is returned.
    return m_port && !m_port->errorString().isEmpty() ? m_port->errorString() : m_error;
}

QStringList SystemSerialPort::warnings() const
{
    return m_warnings;
}

} // namespace tarvel
