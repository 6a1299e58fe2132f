#pragma once

// The desktop program's link as it runs there: on a thread of its own, with
// its questions asked on the test's thread.
//
//   LinkRig rig(port, clock, *app, prompter);
//   MainWindow window(*app, rig.jobs, catalog);
//   window.importAction->trigger();
//   ASSERT_TRUE(rig.waitIdle());          // events turn until every job has ended

#include "app/LinkJobs.h"
#include "interaction/ThreadedPrompter.h"
#include "link/CommLink.h"
#include "link/LinkThread.h"

namespace tarvel {
class Clock;
class SerialPort;
class Workspace;
}

namespace tarvel::test {

class LinkRig {
public:
    LinkRig(SerialPort& port, Clock& clock, Workspace& home, Prompter& prompter);
    ~LinkRig();

    // Turns this thread's events until no job is queued or running; false after `ms`.
    bool waitIdle(int ms = 60000);

    ThreadedPrompter windows;
    CommLink link;
    LinkThread thread;
    LinkJobs jobs;
};

} // namespace tarvel::test
