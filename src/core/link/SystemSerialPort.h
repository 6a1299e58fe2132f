#pragma once

#include "link/PosixSerialPort.h"

#include <memory>

namespace tarvel {

// The port the program uses: every open() takes the pseudo-terminal port for
// a pty slave (the virtual inverter) and the real port for anything else, so
// one link can be pointed at either without being rebuilt.
class SystemSerialPort final : public SerialPort {
public:
    explicit SystemSerialPort(Clock& clock, QString sysRoot = QStringLiteral("/sys"));
    ~SystemSerialPort() override;

    bool open(const QString& device) override;
    void close() override;
    bool isOpen() const override;
    QString deviceName() const override;

    bool configure(const LineSettings& settings) override;
    LineSettings lineSettings() const override;

    bool setRts(bool on) override;
    void discardInput() override;
    void discardOutput() override;

    bool write(const QByteArray& bytes) override;
    qint64 waitForBytes(qint64 count, qint64 deadlineMs) override;
    qint64 bytesAvailable() override;
    QByteArray read(qint64 maxBytes) override;

    QString errorString() const override;
    QStringList warnings() const override;

    // True while the open device is a pseudo-terminal.
    bool isPseudoTerminal() const { return m_pty; }

private:
    Clock& m_clock;
    QString m_sysRoot;
    std::unique_ptr<PosixSerialPort> m_port;
    bool m_pty = false;
    QString m_device;
    QString m_error;
    QStringList m_warnings; // of every port opened so far, each once
};

} // namespace tarvel
