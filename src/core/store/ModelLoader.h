#pragma once

#include "interaction/Prompter.h"
#include "catalog/ModelPaths.h"
#include "settings/IniFile.h"
#include "store/ParameterStore.h"

namespace tarvel {

// What "Setup" of the model's Info.ini says about the table.
struct ModelSetup {
    QString disp = QStringLiteral("0*");
    int quick = 0;
    int option1 = 0; // non-zero: saving transfer results stays selectable
    int option2 = 0; // non-zero: run/stop from the monitor needs maintenance mode
};

// Everything the loading steps read and change. A step that returns false
// could not continue: the caller sets StartupFailed.
struct ModelLoadContext {
    ModelPaths& paths;
    ParameterStore& store;
    Prompter& prompter;
    SingleByteCodec codec;
    IniFile language;   // the language file, once LoadLanguageMessages has read it
    ModelSetup setup;
};

bool LoadLanguageMessages(ModelLoadContext& ctx);
bool LoadDefinitions(ModelLoadContext& ctx);
bool LoadCapacityDefaults(ModelLoadContext& ctx);

// The rows of a definition file's lines, as LoadDefinitions stores them.
// Exposed for the benchmark and the simulator.
void ParseDefinitionLines(const QStringList& lines, const QString& disp, ParameterStore& store);
ModelSetup ReadModelSetup(const QString& infoFile, const SingleByteCodec& codec);

} // namespace tarvel
