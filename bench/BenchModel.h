/*
 * Loads a model from a program folder for the benchmarks. SilentPrompter prints each message,
 * answers Cancel and never chooses a file. LoadedModel's constructor fills its paths and takes the
 * capacity from the first .cap file, by name, in the model folder. It then runs the language,
 * definition and capacity loaders and the value-table set-up in that order, stopping at the first
 * failure. ok is true only when all four succeed, so callers test ok before using store or
 * paths.capacity.
 */
#pragma once

// The generated model of a program folder, loaded the way the program loads it.

#include "interaction/Prompter.h"
#include "store/ModelLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace tarvel::bench {

class SilentPrompter : public Prompter {
public:
    Answer ask(const PromptMessage& m) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return Answer::Cancel;
    }
    std::optional<QString> chooseOpenFile(const FileRequest&) override { return std::nullopt; }
};

struct LoadedModel {
    explicit LoadedModel(const QString& programDir, const QString& type = QStringLiteral("SYN2K"),
                         const QString& cpu = QStringLiteral("1.00"))
    {
        paths.programDir = programDir;
        paths.language = QStringLiteral("English");
        paths.type = type;
        paths.cpu = cpu;
        paths.rebuild();
        const QStringList caps = QDir(paths.modelDir()).entryList({QStringLiteral("*.cap")}, QDir::Files, QDir::Name);
        if (caps.isEmpty()) {
            std::fprintf(stderr, "no capacity file in %s\n", qPrintable(paths.modelDir()));
            return;
        }
        // Strips the type's length from the front and the four characters of ".cap" from the end:
        // with type SYN2K, "SYN2K-1K5-2.cap" gives "-1K5-2".
        paths.capacity = caps.first().mid(type.size()).chopped(4);
        ModelLoadContext ctx{paths, store, prompter, SingleByteCodec::windows1252(), IniFile(), ModelSetup()};
        ok = LoadLanguageMessages(ctx) && LoadDefinitions(ctx) && LoadCapacityDefaults(ctx)
            && store.InitValueTable() == InitResult::Ok;
        language = ctx.language;
        if (!ok)
            std::fprintf(stderr, "the model in %s does not load\n", qPrintable(programDir));
    }
    ModelPaths paths;
    ParameterStore store;
    SilentPrompter prompter;
    IniFile language;
    bool ok = false;
};

} // namespace tarvel::bench
