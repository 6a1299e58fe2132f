/*
 * Checks that ChooseModelByName reports a readable error naming what was not found (type, CPU
 * version or language), and that ListModels finds the single model written by MiniModel along with
 * its capacity.
 */
#include "app/ModelChoice.h"

#include "MiniModel.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace tarvel;
using tarvel::test::MiniModel;
using tarvel::test::ScriptedPrompter;

TEST(ModelChoice, UnknownNamesAreClearErrors)
{
    MiniModel m;
    m.write();
    ScriptedPrompter p;
    AppContext ctx(m.dir(), p);
    const Catalog catalog = Catalog::load(ctx.catalogFile(), ctx.codec);
    // Empty strings leave a field unset, so each call tests one name on its own.
    EXPECT_TRUE(ChooseModelByName(ctx, catalog, "", "NOPE", "", "").error.contains("Unknown type \"NOPE\""));
    EXPECT_TRUE(ChooseModelByName(ctx, catalog, "", "MINI", "7.00", "").error.contains("Unknown CPU version"));
    EXPECT_TRUE(ChooseModelByName(ctx, catalog, "Elvish", "", "", "").error.contains("Unknown language"));
    const QList<ModelEntry> models = ListModels(m.dir(), catalog);
    ASSERT_EQ(models.size(), 1);
    EXPECT_EQ(models[0].capacity, "-2A01");
}
