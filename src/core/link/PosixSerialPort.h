#pragma once

#include "link/Clock.h"
#include "link/SerialPort.h"

#include <QSet>

namespace tarvel {

// A serial device through termios. The line is raw 8-bit: no echo, no line
// editing, no software or hardware flow control, because the frames carry
// arbitrary octets and the exchange drives RTS itself.
class PosixSerialPort : public SerialPort {
public:
    // sysRoot is where sysfs is mounted; tests point it at a fake tree.
    explicit PosixSerialPort(Clock& clock, QString sysRoot = QStringLiteral("/sys"));
    ~PosixSerialPort() override;

    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    bool open(const QString& device) override;
    void close() override;
    bool isOpen() const override { return m_fd >= 0; }
    QString deviceName() const override { return m_device; }

    bool configure(const LineSettings& settings) override;
    LineSettings lineSettings() const override { return m_settings; }

    bool setRts(bool on) override;
    void discardInput() override;
    void discardOutput() override;

    bool write(const QByteArray& bytes) override;
    qint64 waitForBytes(qint64 count, qint64 deadlineMs) override;
    qint64 bytesAvailable() override;
    QByteArray read(qint64 maxBytes) override;

    QString errorString() const override { return m_error; }
    QStringList warnings() const override { return m_warnings; }

    // The open descriptor, for a program that runs its own poll loop over the
    // line (the virtual inverter serving a device); -1 when closed.
    int handle() const { return m_fd; }

    // Wire time of one character: start bit, data bits, parity bit, stop bits.
    static double characterMicroseconds(const LineSettings& settings);

protected:
    // A pseudo-terminal keeps no character framing and has no modem lines; only
    // there are the kernel's refusals of those settings harmless.
    virtual bool toleratesFramingRefusal() const { return false; }
    virtual bool toleratesModemLineRefusal() const { return false; }

private:
    bool fail(const QString& what, int err);
    void setLowLatency();
    void checkLatencyTimer();
    // Moves whatever the driver holds into m_pending; false on a dead device.
    bool drainDriver();
    qint64 driverQueued() const;
    bool waitUntilSent(qint64 deadlineMs);

    Clock& m_clock;
    QString m_sysRoot;
    int m_fd = -1;
    QString m_device;
    LineSettings m_settings;
    QByteArray m_pending; // taken from the driver while waiting, not yet read
    QString m_error;
    QStringList m_warnings;
    QSet<QString> m_warnedDevices;
};

} // namespace tarvel
