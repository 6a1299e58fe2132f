// tarvel-genmodel OUTDIR [--type SYN2K] [--cpu 1.00] [--lng-from DIR]
//
// Writes a synthetic model of exactly 2000 parameters into the program folder OUTDIR:
// dat/Inverter.ini, dat/<type>(<cpu>)/ with Info.ini, "<type>(Eng).inv" and three
// capacity files, and lng/English.ini copied from DIR (default: "lng" beside this program).

#include "SyntheticModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

using namespace tarvel::genmodel;

namespace {

// Whole or not at all: a reader never sees a half-written data file.
QString writeWhole(const QString& path, const QByteArray& bytes)
{
    // Creates every missing folder level, such as "dat/SYN2K(1.00)", before the file is opened.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create the folder of %1").arg(path);
    // QSaveFile writes to a temporary file and only replaces the target on commit; returning
    // before commit discards it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    // A short write and a failed commit are reported the same way.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return QString();
}

// Leaves out unchanged on failure; text that is not a decimal number or does not fit an int fails.
bool parseInt(const QString& text, int& out)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok)
        out = v;
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvel-genmodel"));
    QTextStream err(stderr);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a synthetic model of 2000 parameters into a program folder."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("OUTDIR"), QStringLiteral("Program folder that receives \"dat\" and \"lng\"."));
    const QCommandLineOption typeOpt(QStringLiteral("type"), QStringLiteral("Type name (default SYN2K)."), QStringLiteral("name"), QStringLiteral("SYN2K"));
    const QCommandLineOption cpuOpt(QStringLiteral("cpu"), QStringLiteral("CPU version name (default 1.00)."), QStringLiteral("version"), QStringLiteral("1.00"));
    const QCommandLineOption typeCodeOpt(QStringLiteral("type-code"), QStringLiteral("Type code the inverter reports (default 90)."), QStringLiteral("code"), QStringLiteral("90"));
    const QCommandLineOption cpuNumberOpt(QStringLiteral("cpu-number"), QStringLiteral("CPU number the inverter reports (default 150)."), QStringLiteral("number"), QStringLiteral("150"));
    const QCommandLineOption lngOpt(QStringLiteral("lng-from"), QStringLiteral("Folder holding English.ini (default: \"lng\" beside this program)."), QStringLiteral("dir"));
    parser.addOptions({typeOpt, cpuOpt, typeCodeOpt, cpuNumberOpt, lngOpt});
    // Handles --help and reports unknown options itself, ending the program there.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // Exactly one OUTDIR; usage errors return 2, read and write errors return 1.
    if (args.size() != 1) {
        err << "usage: tarvel-genmodel OUTDIR [--type SYN2K] [--cpu 1.00] [--lng-from DIR]\n";
        return 2;
    }
    SyntheticModelOptions options;
    options.type = parser.value(typeOpt);
    options.cpu = parser.value(cpuOpt);
    // Range checks come later in checkOptions; here only the number format is checked.
    if (!parseInt(parser.value(typeCodeOpt), options.typeCode) || !parseInt(parser.value(cpuNumberOpt), options.cpuNumber)) {
        err << "tarvel-genmodel: --type-code and --cpu-number take decimal integers\n";
        return 2;
    }
    // Must pass before building the model, since the constructor does not check its options.
    if (const QString problem = SyntheticModel::checkOptions(options); !problem.isEmpty()) {
        err << "tarvel-genmodel: " << problem << '\n';
        return 2;
    }

    // Without --lng-from the folder beside the executable is used, not the current folder.
    const QString lngDir = parser.isSet(lngOpt) ? parser.value(lngOpt)
                                                : QCoreApplication::applicationDirPath() + QStringLiteral("/lng");
    const QString englishPath = QDir(lngDir).filePath(QStringLiteral("English.ini"));
    QFile english(englishPath);
    // The language file is small; anything large is not one.
    if (!english.open(QIODevice::ReadOnly) || english.size() > 4 * 1024 * 1024) {
        err << "tarvel-genmodel: cannot read " << englishPath << " (use --lng-from DIR)\n";
        return 1;
    }
    const QByteArray englishBytes = english.readAll();

    // The model and all file bytes are built before anything is written.
    const SyntheticModel model(options);
    QList<GeneratedFile> files = model.dataFiles();
    // English.ini is copied byte for byte and written last.
    files.append({QStringLiteral("lng/English.ini"), englishBytes});

    const QDir outDir(args.first());
    // Files are written in list order; on the first failure the program stops and files already
    // written stay.
    for (const GeneratedFile& f : files) {
        if (const QString problem = writeWhole(outDir.filePath(f.relativePath), f.bytes); !problem.isEmpty()) {
            err << "tarvel-genmodel: " << problem << '\n';
            return 1;
        }
    }
    // Prints the parameter count, 2000 for every run, and the absolute cleaned OUTDIR.
    out << "Wrote " << model.parameters().size() << " parameters of " << options.type << '(' << options.cpu
        << ") to " << QDir::cleanPath(outDir.absolutePath()) << '\n';
    return 0;
}
