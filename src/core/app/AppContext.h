#pragma once

#include "document/Workspace.h"

namespace tarvel {

// The program's state from start to end, handed to whoever needs it. There is
// no other process-wide mutable state.
class AppContext : public Workspace {
public:
    AppContext(const QString& programDir, Prompter& prompter);

    QString settingsFile() const { return m_settingsFile; }
    QString catalogFile() const { return paths.catalogFile(); }
    QString langDir() const { return paths.langDir; }

    // Where the settings live: "Tarvel.ini" in the program folder, or in the
    // user's configuration folder when the program folder cannot be written.
    static QString settingsPathFor(const QString& programDir);
    WriteResult saveSettings();
    // Saves the settings; a failure is told once per run (later ones would only repeat it).
    bool storeSettings();
    // Reads the settings file again, e.g. after another program changed it.
    void reloadSettings();
    // Why the settings file could not be read; empty when it was read or is
    // missing. While it is set the file is never written.
    QString settingsReadError() const { return m_settingsReadError; }

    // Takes a language and model: builds the paths and reads the language's decimal comma.
    void applySelection(const ModelSelection& s);
    QStringList languages() const;

    IniFile settings;
    bool StartupFailed = false;
    // How long the last model load took (messages, definitions, capacities, value table).
    qint64 lastModelLoadNs = 0;

private:
    QString m_settingsFile;
    QString m_settingsReadError;
    bool m_settingsFailureTold = false;
};

} // namespace tarvel
