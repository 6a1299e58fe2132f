// How long the windows' thread is held up while an import runs on the link
// thread: a precise 1 ms timer of that thread records the longest gap between
// two of its ticks, once while the program idles and once during the import.
#include "BenchUtil.h"

#include "SimProcess.h"

#include "app/AppContext.h"
#include "app/LinkJobs.h"
#include "catalog/Catalog.h"
#include "interaction/ThreadedPrompter.h"
#include "link/Clock.h"
#include "link/CommLink.h"
#include "link/CommSettings.h"
#include "link/LinkThread.h"
#include "link/SystemSerialPort.h"
#include "windows/MainWindow.h"
#include "windows/TransferProgressDialog.h"
#include "windows/TransferResultWindow.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace tarvel;
using namespace tarvel::gui;

namespace {

// Acknowledges prompts that offer only an Ok button and cancels every other one, printing each
// text, so each prompt returns at once and no file is ever chosen.
class QuietPrompter : public Prompter {
public:
    Answer ask(const PromptMessage& m) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return m.buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
    }
    std::optional<QString> chooseOpenFile(const FileRequest&) override { return std::nullopt; }
};

// The longest gap between two ticks of a 1 ms timer while `until` is false, in ms.
double longestStall(const std::function<bool()>& until)
{
    // Gaps are measured on one QElapsedTimer between consecutive timeouts, so any time the thread
    // spends on other events between two ticks shows up in longest.
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QEventLoop loop;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        // until is asked only after a gap has been measured, so at least one gap is recorded
        // before the loop quits.
        if (until())
            loop.quit();
    });
    tick.start(1);
    loop.exec();
    // Each gap includes the 1 ms interval itself: a 21 ms gap is reported as 20 ms.
    return double(longest) / 1e6 - 1.0; // beyond the timer's own interval
}

} // namespace

int main(int argc, char* argv[])
{
    // Must be set before QApplication is built, so the windows can be created and shown without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_gui_stall PROGRAM_DIR (with the generated model)\n");
        return 2;
    }
    const QString modelDir = QString::fromLocal8Bit(argv[1]);
    test::SimProcess sim;
    if (!sim.start({"--data-dir", modelDir, "--type", "SYN2K", "--baud", "38400", "--parity", "even"})) {
        std::fprintf(stderr, "tarvel-sim did not start: %s\n", qPrintable(sim.errors()));
        return 1;
    }
    QTemporaryDir dir;
    // The temporary program folder links in the model's dat and lng folders instead of copying
    // them; the results of the links are not checked.
    for (const char* folder : {"dat", "lng"})
        QFile::link(modelDir + QLatin1Char('/') + QLatin1String(folder), dir.filePath(QLatin1String(folder)));
    {
        QFile ini(dir.filePath(QStringLiteral("Tarvel.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        // COM1 points at the simulator's pseudo-terminal; Baudrate=5 and Parity=1 are the values
        // the link benchmark sets for 38400 bit/s with even parity, the line the simulator was
        // started with.
        ini.write(("[Language]\r\nEnglish=0\r\n[Default]\r\nLangNo=0\r\nInvType=0\r\nInvForm=0\r\nInvCpu=0\r\n"
                   "[Options]\r\nCheckLang=1\r\nCheckInv=1\r\nRegistFile=0\r\nResult=0\r\nCheckInvTyp=0\r\n"
                   "[Comms]\r\nCommport=0\r\nBaudrate=5\r\nParity=1\r\nPrtocol=0\r\n[Ports]\r\nCOM1="
                   + sim.path + "\r\n")
                      .toLocal8Bit());
    }
    QuietPrompter quiet;
    AppContext app(dir.path(), quiet);
    const Catalog catalog = Catalog::load(app.catalogFile(), app.codec);
    ThreadedPrompter windows(quiet, &qapp);
    SystemClock clock;
    SystemSerialPort port(clock);
    CommLink link(port, clock, app.store, windows);
    link.setSettings(LoadCommSettings(app.settings));
    link.setPortDevices({sim.path});
    LinkThread thread;
    // The link is handed to the link thread, so the import runs there and the timer below measures
    // only what reaches the windows' thread.
    thread.adopt(&link);
    LinkJobs jobs(app, link, thread, windows);
    MainWindow window(app, jobs, catalog);
    window.setAcceptStartWindow(true);
    if (!window.normalStart())
        return 1;
    window.createWindows(nullptr);
    window.show();
    // A 200 ms pause lets the start-up events of the shown windows run before the idle figure is
    // taken.
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();

    // About a second of ticks: the count stops after 1000 timeouts.
    const double idle = longestStall([n = 0]() mutable { return ++n >= 1000; });

    // "Start" in the batch window as soon as it shows; the import then runs to its end.
    QTimer starter;
    // Polls every 2 ms, and clicks Start only when the active modal window is a
    // TransferProgressDialog whose Start is enabled; any other dialog is left alone.
    QObject::connect(&starter, &QTimer::timeout, [&] {
        if (auto* progress = qobject_cast<TransferProgressDialog*>(QApplication::activeModalWidget());
            progress && progress->startButton->isEnabled())
            progress->startButton->click();
    });
    starter.start(2);
    const double cpu0 = bench::cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    window.importAction->trigger();
    bool begun = false;
    // begun latches once the document becomes busy, so the measurement cannot end on a tick before
    // the import starts; it ends on the first tick after the job is no longer busy.
    const double busy = longestStall([&] {
        begun = begun || jobs.documentBusy();
        return begun && !jobs.documentBusy();
    });
    starter.stop();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    // CPU share of wall time: 0.5 s of CPU during a 10 s import prints 5.0 %.
    std::printf("import of %d parameters: %.2f s, CPU %.1f %% of wall\n", app.store.count(), seconds,
                100.0 * (bench::cpuSeconds() - cpu0) / seconds);
    std::printf("longest stall of the windows' thread while idle: %.2f ms\n", idle);
    // Goal 20 ms: a 30 ms stall gives ratio 1.5 and MISSED.
    bench::report("longest stall of the windows' thread during an import", busy, "ms", 20, busy / 20);
    windows.shutdown();
    thread.stop();
    link.closePort();
    sim.stop();
    return 0;
}
