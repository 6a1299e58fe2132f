/*
 * Restores the three dialog start folders from sections "File" and "Monitor" of the settings file
 * and writes them back; the remembered file names are emptied on each load and never stored.
 */
#include "settings/FolderMemory.h"

#include "settings/IniFile.h"

namespace tarvel {

// A missing key falls back to the program folder; a key present with an empty value gives an empty
// folder.
void FolderMemory::LoadFolderSettings(const IniFile& settings, const QString& programDir)
{
    saveFolder = settings.readString(QStringLiteral("File"), QStringLiteral("SavePath"), programDir);
    openFolder = settings.readString(QStringLiteral("File"), QStringLiteral("LoadPath"), programDir);
    monitorFolder = settings.readString(QStringLiteral("Monitor"), QStringLiteral("MonPath"), programDir);
    saveFile.clear();
    openFile.clear();
    monitorFile.clear();
}

void FolderMemory::SaveFolderSettings(IniFile& settings) const
{
    settings.writeString(QStringLiteral("File"), QStringLiteral("SavePath"), saveFolder);
    settings.writeString(QStringLiteral("File"), QStringLiteral("LoadPath"), openFolder);
    settings.writeString(QStringLiteral("Monitor"), QStringLiteral("MonPath"), monitorFolder);
}

} // namespace tarvel
