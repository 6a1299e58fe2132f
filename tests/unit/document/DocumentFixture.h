/*
 * Fixture that writes the mini model folder plus a German language file and definition file,
 * builds an AppContext over it, then chooses and loads the MINI model in the requested language.
 * The test fails if either step does not succeed. Helpers build paths in the model folder, write
 * CRLF-terminated lines and read files back, returning empty when a file cannot be opened.
 */
#pragma once

#include "app/ModelChoice.h"
#include "app/StartupSequence.h"

#include "MiniModel.h"
#include "ScriptedPrompter.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tarvel::test {

// The mini model loaded in English, with a scripted prompter.
struct LoadedMini {
    explicit LoadedMini(const QString& language = QStringLiteral("English"))
    {
        model.write();
        MiniModel::writeFile(model.dir() + "/lng/German.ini", MiniModel::englishMessages().toLatin1());
        MiniModel::writeFile(model.modelDir() + "/MINI(Ger).inv", MiniModel::defaultDefinitions().join("\r\n").toLatin1());
        // The context is held by pointer because it can only be built once the files exist; it
        // refers to prompter, which is declared earlier and so is destroyed after it.
        ctx = std::make_unique<AppContext>(model.dir(), prompter);
        const ModelChoiceResult c =
            ChooseModelByName(*ctx, Catalog::load(ctx->catalogFile(), ctx->codec), language, "MINI", "", "");
        EXPECT_TRUE(c.ok) << c.error.toStdString();
        ctx->applySelection(c.selection);
        EXPECT_EQ(LoadSelectedModel(*ctx), LoadOutcome::Loaded);
    }
    QString file(const QString& name) const { return model.dir() + QLatin1Char('/') + name; }
    void writeLines(const QString& name, const QStringList& lines) const
    {
        // Every line, the last one included, ends in CRLF.
        MiniModel::writeFile(file(name), (lines.join("\r\n") + "\r\n").toLatin1());
    }
    QByteArray read(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    MiniModel model;
    ScriptedPrompter prompter;
    std::unique_ptr<AppContext> ctx;
};

} // namespace tarvel::test
