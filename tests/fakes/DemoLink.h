#pragma once

// The demo model loaded into an application context, and the program's own
// link to a simulator on a pseudo-terminal, for tests that exchange real bytes:
//
//   test::SimProcess sim;  sim.start({... "--baud", "38400", "--parity", "even"});
//   AppContext app(test::binDir(), prompter);
//   ASSERT_TRUE(test::LoadDemoModel(app));           // RVE40 1.20 -1K5-2, English
//   test::DemoLink link(app.store, prompter, sim.path, Protocol::Maker);
//   link.link.ComTransact(...);

#include "app/AppContext.h"
#include "link/Clock.h"
#include "link/CommLink.h"
#include "link/SystemSerialPort.h"

namespace tarvel::test {

bool LoadDemoModel(AppContext& app, const QString& type = QStringLiteral("RVE40"),
                   const QString& cpu = QStringLiteral("1.20"), const QString& capacity = QStringLiteral("-1K5-2"),
                   const QString& language = QStringLiteral("English"));

// 38400 bit/s, even parity, the given protocol and reply time-out.
struct DemoLink {
    DemoLink(ParameterStore& store, Prompter& prompter, const QString& device, Protocol protocol, int timeoutMs = 200);

    SystemClock clock;
    SystemSerialPort port{clock};
    CommLink link;
};

} // namespace tarvel::test
