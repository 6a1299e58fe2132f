/*
 * Lists serial devices by scanning the tty class directory under sysRoot, keeping names of the
 * three kinds that have a device link, are not of type 0 and exist under devRoot, then sorting
 * them numerically.
 */
#include "link/PortDiscovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace tarvel {

namespace {

// kind is the position in kinds, number the numeric suffix of the name.
struct Candidate {
    int kind;
    int number;
    QString name;
};

} // namespace

QStringList availableSerialDevices(const QString& sysRoot, const QString& devRoot)
{
    static const QStringList kinds = {QStringLiteral("ttyS"), QStringLiteral("ttyUSB"), QStringLiteral("ttyACM")};
    static const QRegularExpression pattern(QStringLiteral("^(ttyS|ttyUSB|ttyACM)([0-9]+)$"));

    std::vector<Candidate> found;
    const QDir classDir(sysRoot + QStringLiteral("/class/tty"));
    const QStringList entries = classDir.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const QString dir = classDir.filePath(name);
        // Virtual consoles and the like have no device behind them.
        if (!QFileInfo::exists(dir + QStringLiteral("/device")))
            continue;
        QFile typeFile(dir + QStringLiteral("/type"));
        // A type file that cannot be read does not exclude the device; only a type of 0 does.
        if (typeFile.open(QIODevice::ReadOnly) && typeFile.readAll().trimmed() == "0")
            continue;
        if (!QFileInfo::exists(devRoot + QLatin1Char('/') + name))
            continue;
        // The pattern admits only the three kinds, so indexOf always finds one.
        found.push_back({int(kinds.indexOf(m.captured(1))), m.captured(2).toInt(), name});
    }
    // Numeric order puts ttyS2 before ttyS10, which a sort by name would reverse.
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
    });
    QStringList devices;
    for (const Candidate& c : found)
        devices << devRoot + QLatin1Char('/') + c.name;
    return devices;
}

} // namespace tarvel
