#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvel {

enum class Parity { None = 0, Even = 1, Odd = 2 };

struct LineSettings {
    int baudRate = 9600;
    int dataBits = 8;
    Parity parity = Parity::Even;
    int stopBits = 1;
};

// The transport under every exchange: a real serial port, a pseudo-terminal or
// an in-memory fake. Waits block on the device until their deadline (on the
// clock the port was made with); nothing here spins.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens the device exclusively for reading and writing.
    [[nodiscard]] virtual bool open(const QString& device) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString deviceName() const = 0;

    [[nodiscard]] virtual bool configure(const LineSettings& settings) = 0;
    virtual LineSettings lineSettings() const = 0;

    [[nodiscard]] virtual bool setRts(bool on) = 0;
    virtual void discardInput() = 0;
    virtual void discardOutput() = 0;

    // Queues the bytes and returns once the driver has taken them all.
    [[nodiscard]] virtual bool write(const QByteArray& bytes) = 0;
    // Returns as soon as at least `count` bytes are queued or the clock passes
    // `deadlineMs`; the result is the number of bytes queued then.
    virtual qint64 waitForBytes(qint64 count, qint64 deadlineMs) = 0;
    virtual qint64 bytesAvailable() = 0;
    virtual QByteArray read(qint64 maxBytes) = 0;

    // Why the last call failed.
    virtual QString errorString() const = 0;
    // One-time notes about the line worth showing (a slow USB latency timer, say).
    virtual QStringList warnings() const { return {}; }
};

} // namespace tarvel
