#pragma once

#include "store/ModelLoader.h"
#include "catalog/ModelPaths.h"
#include "catalog/ModelSelection.h"
#include "document/CommandFlags.h"
#include "document/ParameterDocument.h"
#include "interaction/Prompter.h"
#include "settings/EnvironmentOptions.h"
#include "settings/FolderMemory.h"
#include "settings/IniFile.h"
#include "store/ParameterStore.h"

namespace tarvel {

// The loaded model and the document the user works on: what the file, table
// and transfer procedures read and change. It is a plain value, so a job on
// the link thread can work on a copy that the windows take back when it ends.
class Workspace {
public:
    explicit Workspace(Prompter& prompter) : m_prompter(&prompter) {}

    // Who answers the questions of the procedures working on this workspace.
    Prompter& prompter() const { return *m_prompter; }
    void setPrompter(Prompter& prompter) { m_prompter = &prompter; }

    SingleByteCodec codec;
    ModelSelection selection;
    ModelPaths paths;
    FolderMemory folders;
    ParameterStore store;
    IniFile language;
    ModelSetup setup;
    EnvironmentOptions options;
    CommandFlags flags;
    ParameterDocument document;

    bool DecimalComma = false;
    bool saveEnabled = false;
    // The document as it was last loaded or saved, to tell whether it changed since.
    QByteArray savedContent;
    // Blind filter of the document, stored in parameter files.
    bool BlindMode = false;
    int BlindCount = 0;
    QString title;

    QString programDir() const { return paths.programDir; }

private:
    Prompter* m_prompter;
};

} // namespace tarvel
