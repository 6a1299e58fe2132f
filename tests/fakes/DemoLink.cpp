/*
 * Loads a named model from the catalog into an application context and builds a serial link set up
 * for a simulator.
 */
#include "DemoLink.h"

#include "app/ModelChoice.h"
#include "app/StartupSequence.h"
#include "catalog/Catalog.h"

#include <gtest/gtest.h>

namespace tarvel::test {

bool LoadDemoModel(AppContext& app, const QString& type, const QString& cpu, const QString& capacity,
                   const QString& language)
{
    const ModelChoiceResult c =
        ChooseModelByName(app, Catalog::load(app.catalogFile(), app.codec), language, type, cpu, capacity);
    // EXPECT_TRUE records the failure without ending the test; returning false lets the caller
    // stop with ASSERT.
    EXPECT_TRUE(c.ok) << c.error.toStdString();
    if (!c.ok)
        return false;
    app.applySelection(c.selection);
    return LoadSelectedModel(app) == LoadOutcome::Loaded;
}

DemoLink::DemoLink(ParameterStore& store, Prompter& prompter, const QString& device, Protocol protocol, int timeoutMs)
    : link(port, clock, store, prompter)
{
    CommSettings s;
    s.protocol = protocol == Protocol::Modbus ? 1 : 0;
    s.baudRate = 5;
    s.parity = 1;
    s.timeoutMs = timeoutMs;
    link.setSettings(s);
    link.setPortDevices({device});
}

} // namespace tarvel::test
