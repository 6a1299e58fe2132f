/*
 * Finds and loads the settings file for the program folder and keeps the reason a read failed, so
 * that this file is then never written. A refused save is told at most once per run.
 * applySelection copies a chosen language and model into the paths and reads that language's
 * decimal-comma flag from the settings.
 */
#include "app/AppContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarvel {

namespace {
const QString kSettingsName = QStringLiteral("Tarvel.ini");
} // namespace

QString AppContext::settingsPathFor(const QString& programDir)
{
    // The program folder is used when its Tarvel.ini exists and is writable, or, while that file
    // does not exist yet, when the folder itself can be written; an existing read-only file sends
    // the settings to the user's folder even if the folder is writable.
    const QString local = programDir + QLatin1Char('/') + kSettingsName;
    const QFileInfo dir(programDir);
    const QFileInfo file(local);
    if (file.exists() ? file.isWritable() : dir.isWritable())
        return local;
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // An empty configuration location falls back to .config under the home folder.
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString userDir = config + QStringLiteral("/Tarvel");
    QDir().mkpath(userDir);
    const QString user = userDir + QLatin1Char('/') + kSettingsName;
    // The first run starts from the settings shipped beside the program.
    if (!QFileInfo::exists(user) && file.exists())
        QFile::copy(local, user);
    return user;
}

AppContext::AppContext(const QString& programDir, Prompter& p)
    : Workspace(p)
{
    paths.programDir = programDir;
    // The path must be known before reloadSettings, which reads from it.
    m_settingsFile = settingsPathFor(programDir);
    reloadSettings();
    paths.langDir = programDir + QStringLiteral("/lng");
    if (!m_settingsReadError.isEmpty()) {
        prompter().tell(QStringLiteral("Tarvel"),
                        m_settingsReadError + QStringLiteral("\nTarvel runs on its defaults and leaves the file as it is."));
        m_settingsFailureTold = true; // saves that are refused later say nothing new
    }
}

void AppContext::reloadSettings()
{
    m_settingsReadError.clear();
    // Clearing the error first lets a successful reload lift the block on saving. The first read
    // as Windows-1252 serves only to find the CodePage key; when that key names another page, the
    // file is read again with that codec.
    settings = IniFile::load(m_settingsFile, SingleByteCodec::windows1252(), &m_settingsReadError);
    codec = SingleByteCodec::forName(
        settings.readString(QStringLiteral("Default"), QStringLiteral("CodePage"), QStringLiteral("Windows-1252")));
    // The settings themselves are in the code page they name.
    if (codec.name() != QLatin1String("Windows-1252"))
        settings = IniFile::load(m_settingsFile, codec, &m_settingsReadError);
    options.load(settings);
}

WriteResult AppContext::saveSettings()
{
    // Writing what we could not read would throw away everything in it.
    if (!m_settingsReadError.isEmpty())
        return {false, QStringLiteral("\"%1\" is not written because it could not be read.").arg(m_settingsFile)};
    return settings.saveAs(m_settingsFile);
}

bool AppContext::storeSettings()
{
    const WriteResult r = saveSettings();
    // Only the first failed store of the run is told, and none at all after the constructor
    // already told a read failure.
    if (!r.ok && !m_settingsFailureTold) {
        m_settingsFailureTold = true;
        prompter().tell(store.messages.Messages.isEmpty() ? QStringLiteral("Tarvel") : store.messages.caption(),
                        QStringLiteral("The settings could not be saved in \"%1\": %2").arg(m_settingsFile, r.error));
    }
    return r.ok;
}

QStringList AppContext::languages() const
{
    return settings.keys(QStringLiteral("Language"));
}

void AppContext::applySelection(const ModelSelection& s)
{
    selection = s;
    paths.language = s.language;
    paths.type = s.type;
    paths.capacity = s.capacity;
    paths.cpu = s.cpu;
    paths.rebuild();
    // Each key of section Language is a language name whose value says whether that language
    // writes a decimal comma; a language without a key reads false.
    DecimalComma = settings.readBool(QStringLiteral("Language"), s.language, false);
}

} // namespace tarvel
