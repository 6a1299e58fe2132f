#pragma once

#include <QString>

namespace tarvel {

// A pseudo-terminal master/slave pair: the virtual inverter talks on the
// master, the program under test opens the slave like any serial device.
// This side keeps its own slave descriptor open for the pair's lifetime, so
// the master never reports a hang-up while no client holds the slave, and
// the client's line settings stay readable through the master.
class PtyPair {
public:
    PtyPair() = default;
    ~PtyPair();
    PtyPair(PtyPair&& other) noexcept;
    PtyPair& operator=(PtyPair&& other) noexcept;
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Creates a new pair with a raw, non-blocking master and a raw slave.
    bool open(QString* error = nullptr);
    // Points a symbolic link at the slave. An existing symbolic link at that
    // path is replaced; anything else there is left alone and refused.
    bool linkSlave(const QString& linkPath, QString* error = nullptr);
    // Closes both ends and removes the link if it still points at the slave.
    void close();

    bool isOpen() const { return m_master >= 0; }
    int masterFd() const { return m_master; }
    int slaveFd() const { return m_slave; }
    QString slavePath() const { return m_slavePath; }
    QString linkPath() const { return m_linkPath; }

private:
    void removeOwnLink();

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_linkPath;
};

} // namespace tarvel
