#pragma once

// A serial port that counts the requests written through it and otherwise
// passes everything to the port it wraps. The count may be read from any thread.
//
//   SystemSerialPort real{clock};
//   CountingPort port(real);
//   ... after a while: port.writes()

#include "link/SerialPort.h"

#include <atomic>

namespace tarvel::test {

class CountingPort : public SerialPort {
public:
    explicit CountingPort(SerialPort& inner) : m_inner(inner) {}

    int writes() const { return m_writes; }

    bool open(const QString& device) override { return m_inner.open(device); }
    void close() override { m_inner.close(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    QString deviceName() const override { return m_inner.deviceName(); }
    bool configure(const LineSettings& settings) override { return m_inner.configure(settings); }
    LineSettings lineSettings() const override { return m_inner.lineSettings(); }
    bool setRts(bool on) override { return m_inner.setRts(on); }
    void discardInput() override { m_inner.discardInput(); }
    void discardOutput() override { m_inner.discardOutput(); }
    bool write(const QByteArray& bytes) override
    {
        ++m_writes;
        return m_inner.write(bytes);
    }
    qint64 waitForBytes(qint64 count, qint64 deadlineMs) override { return m_inner.waitForBytes(count, deadlineMs); }
    qint64 bytesAvailable() override { return m_inner.bytesAvailable(); }
    QByteArray read(qint64 maxBytes) override { return m_inner.read(maxBytes); }
    QString errorString() const override { return m_inner.errorString(); }
    QStringList warnings() const override { return m_inner.warnings(); }

private:
    SerialPort& m_inner;
    std::atomic<int> m_writes{0};
};

} // namespace tarvel::test
