#pragma once

#include "CliPrompter.h"
#include "app/AppContext.h"

#include <QCommandLineParser>
#include <QTextStream>
#include <memory>
#include <optional>

namespace tarvel::cli {

class ReportModule;

// Exit codes of every command.
enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

// What every command has at hand: its options, the prompter and the application context.
struct CliContext {
    QCommandLineParser& parser;
    QStringList arguments; // positional arguments after the command name
    std::unique_ptr<CliPrompter> prompter;
    std::unique_ptr<AppContext> app;
    QTextStream out;
    QTextStream err;
    // Model names that stand in for --language/--type/--cpu/--capacity (taken from a parameter file).
    struct ModelNames {
        QString language, type, cpu, capacity;
    };
    std::optional<ModelNames> modelOverride;
    // Loaded for the commands that write PDF files.
    const ReportModule* pdf = nullptr;

    explicit CliContext(QCommandLineParser& p);
    QString programDir() const;
    // Loads the model named by --type/--cpu/--capacity/--language (or the
    // settings' last choice). Prints why on failure.
    bool loadModel();
};

} // namespace tarvel::cli
