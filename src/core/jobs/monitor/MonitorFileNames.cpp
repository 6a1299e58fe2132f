/*
 * Maps file name extensions to the Save As dialog's type indices and to what gets written, and
 * back. Every test looks only at the last four characters of the name, upper-cased, so ".mon",
 * ".Mon" and ".MON" match alike. The two dialogs number their types differently: the monitor
 * dialog counts five types and the continuous dialog counts three pictures. RememberMonitorFile
 * splits a chosen path into the folder and name the next dialog starts from.
 */
#include "jobs/monitor/MonitorFileNames.h"

#include "settings/FolderMemory.h"

#include <QFileInfo>

namespace tarvel {

namespace {

// right(4) returns the whole string when it is shorter, so "ab" compares as "AB" and matches no
// extension.
QString extensionOf(const QString& name)
{
    return name.right(4).toUpper();
}

} // namespace

int MonitorSaveTypeIndex(const QString& rememberedName)
{
    const QString ext = extensionOf(rememberedName);
    if (ext == QLatin1String(".SVG"))
        return 5;
    if (ext == QLatin1String(".JPG"))
        return 4;
    if (ext == QLatin1String(".BMP"))
        return 3;
    if (ext == QLatin1String(".CSV"))
        return 2;
    return 1;
}

QString ApplyMonitorSaveExtension(const QString& name, int typeIndex)
{
    const QString ext = extensionOf(name);
    // A known extension keeps the name as typed even when it disagrees with typeIndex: "plot.csv"
    // with index 5 stays "plot.csv", and MonitorFileKindOf then goes by the extension.
    for (const char* known : {".SVG", ".JPG", ".BMP", ".CSV", ".MON"})
        if (ext == QLatin1String(known))
            return name;
    switch (typeIndex) {
    case 5: return name + QStringLiteral(".svg");
    case 4: return name + QStringLiteral(".jpg");
    case 3: return name + QStringLiteral(".bmp");
    case 2: return name + QStringLiteral(".csv");
    // Index 1 and any unlisted index fall here.
    default: return name + QStringLiteral(".mon");
    }
}

MonitorFileKind MonitorFileKindOf(const QString& name)
{
    const QString ext = extensionOf(name);
    if (ext == QLatin1String(".SVG"))
        return MonitorFileKind::Vector;
    if (ext == QLatin1String(".JPG"))
        return MonitorFileKind::Jpeg;
    if (ext == QLatin1String(".BMP"))
        return MonitorFileKind::Bitmap;
    if (ext == QLatin1String(".CSV"))
        return MonitorFileKind::Csv;
    return MonitorFileKind::Monitor;
}

int ContinuousPictureTypeIndex(const QString& rememberedName)
{
    const QString ext = extensionOf(rememberedName);
    if (ext == QLatin1String(".SVG"))
        return 3;
    if (ext == QLatin1String(".JPG"))
        return 2;
    return 1;
}

QString ApplyContinuousPictureExtension(const QString& name, int typeIndex)
{
    const QString ext = extensionOf(name);
    if (ext == QLatin1String(".SVG") || ext == QLatin1String(".JPG") || ext == QLatin1String(".BMP"))
        return name;
    // Any index other than 3 or 2 gives a bitmap; ".CSV" and ".MON" are not recognised here, so
    // "a.csv" with index 1 becomes "a.csv.bmp".
    return name + (typeIndex == 3 ? QStringLiteral(".svg") : typeIndex == 2 ? QStringLiteral(".jpg") : QStringLiteral(".bmp"));
}

QString ContinuousLogFileName(const QString& name)
{
    return extensionOf(name) == QLatin1String(".CSV") ? name : name + QStringLiteral(".csv");
}

void RememberMonitorFile(FolderMemory& folders, const QString& path)
{
    const QFileInfo info(path);
    // absolutePath resolves a relative path against the current directory.
    folders.monitorFolder = info.absolutePath();
    folders.monitorFile = info.fileName();
}

} // namespace tarvel
