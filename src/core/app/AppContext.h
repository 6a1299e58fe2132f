#pragma once

#include "app/EnvironmentOptions.h"
#include "app/FolderMemory.h"
#include "app/ModelSelection.h"
#include "app/Prompter.h"
#include "catalog/ModelLoader.h"
#include "catalog/ModelPaths.h"
#include "document/ParameterDocument.h"
#include "settings/IniFile.h"
#include "store/ParameterStore.h"

namespace tarvel {

// 0 import, 1 export, 2 comparison, 3 inverter information, 4 monitoring.
enum class TransferMode { Import = 0, Export = 1, Compare = 2, Info = 3, Monitoring = 4 };

// What a transfer command and its batch tell each other.
struct CommandFlags {
    TransferMode mode = TransferMode::Import; // TransferMode
    bool TransferActive = false;
    bool ResultPending = false;
    bool ExportStarted = false;
    bool IdentityConfirmed = false;
};

// The program's state from start to end, handed to whoever needs it. There is
// no other process-wide mutable state.
class AppContext {
public:
    AppContext(const QString& programDir, Prompter& prompter);

    QString programDir() const { return m_programDir; }
    QString settingsFile() const { return m_settingsFile; }
    QString catalogFile() const { return m_programDir + QStringLiteral("/dat/Inverter.ini"); }
    QString langDir() const { return paths.langDir; }

    // Where the settings live: "Tarvel.ini" in the program folder, or in the
    // user's configuration folder when the program folder cannot be written.
    static QString settingsPathFor(const QString& programDir);
    WriteResult saveSettings();
    // Reads the settings file again, e.g. after another program changed it.
    void reloadSettings();

    // Takes a language and model: builds the paths and reads the language's decimal comma.
    void applySelection(const ModelSelection& s);
    QStringList languages() const;

    Prompter& prompter;
    SingleByteCodec codec;
    IniFile settings;
    ModelSelection selection;
    ModelPaths paths;
    FolderMemory folders;
    ParameterStore store;
    IniFile language;
    ModelSetup setup;

    bool StartupFailed = false;
    bool DecimalComma = false;
    bool saveEnabled = false;
    // How long the last model load took (messages, definitions, capacities, value table).
    qint64 lastModelLoadNs = 0;
    EnvironmentOptions options;
    CommandFlags flags;
    ParameterDocument document;
    // Blind filter of the document, stored in parameter files.
    bool BlindMode = false;
    int BlindCount = 0;
    QString title;

private:
    QString m_programDir;
    QString m_settingsFile;
};

} // namespace tarvel
