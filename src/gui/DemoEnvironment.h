#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tarvel::gui {

// "tarvel --demo": the shipped demo data and a virtual inverter (tarvel-sim on
// a pseudo-terminal) mapped as "COM1", with a settings file of its own in a
// temporary program folder, so the user's settings and desktop stay untouched.
class DemoEnvironment {
public:
    DemoEnvironment() = default;
    ~DemoEnvironment();
    DemoEnvironment(const DemoEnvironment&) = delete;
    DemoEnvironment& operator=(const DemoEnvironment&) = delete;

    // `dataDir` holds "dat" and "lng"; `simulator` is the tarvel-sim executable.
    bool start(const QString& dataDir, const QString& simulator, QString* error);
    void stop();

    // The program folder to run in: "dat" and "lng" linked, "Tarvel.ini" of its own.
    QString programDir() const { return m_dir.path(); }
    QString devicePath() const { return m_device; }

private:
    QTemporaryDir m_dir;
    QProcess m_sim;
    QString m_device;
};

} // namespace tarvel::gui
