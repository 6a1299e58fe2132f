#pragma once

// The demo model loaded in a program folder of its own, with a fake serial
// port behind the link and a scripted prompter:
//
//   GuiFixture f("[Options]\r\nResult=0\r\n");   // extra settings
//   f.prompter.expect("out of range");
//   LinkSettingsDialog dialog(*f.app, *f.link);

#include "FakeSerialPort.h"
#include "GuiTestSupport.h"
#include "ManualClock.h"
#include "ScriptedPrompter.h"

#include "app/AppContext.h"
#include "app/ModelChoice.h"
#include "app/StartupSequence.h"
#include "catalog/Catalog.h"
#include "link/CommLink.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvel::test {

struct GuiFixture {
    explicit GuiFixture(const QString& settings = QString(), const QString& type = QStringLiteral("RVE40"),
                        const QString& cpu = QStringLiteral("1.20"), const QString& capacity = QStringLiteral("-1K5-2"))
        : folder(settings)
    {
        ensureGuiApplication();
        app = std::make_unique<AppContext>(folder.path(), prompter);
        catalog = Catalog::load(app->catalogFile(), app->codec);
        const ModelChoiceResult c = ChooseModelByName(*app, catalog, QStringLiteral("English"), type, cpu, capacity);
        EXPECT_TRUE(c.ok) << c.error.toStdString();
        app->applySelection(c.selection);
        EXPECT_EQ(LoadSelectedModel(*app), LoadOutcome::Loaded);
        link = std::make_unique<CommLink>(port, clock, app->store, prompter);
        link->setPortDevices({QStringLiteral("/dev/ttyFAKE0")});
    }

    ManualClock clock;
    FakeSerialPort port{clock};
    ScriptedPrompter prompter;
    ProgramFolder folder;
    std::unique_ptr<AppContext> app;
    Catalog catalog;
    std::unique_ptr<CommLink> link;
};

} // namespace tarvel::test
