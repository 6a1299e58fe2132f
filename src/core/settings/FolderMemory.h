#pragma once

#include <QString>

namespace tarvel {

class IniFile;

// The folders the file dialogs start in, kept in the settings file between runs;
// the file names last only for one run.
struct FolderMemory {
    QString saveFolder, saveFile;
    QString openFolder, openFile;
    QString monitorFolder, monitorFile;

    void LoadFolderSettings(const IniFile& settings, const QString& programDir);
    void SaveFolderSettings(IniFile& settings) const;
};

} // namespace tarvel
