/*
 * Builds the shared test environment for the desktop program. There is one offscreen QApplication
 * per process, and program folders in temporary directories hold the build's demo data and a
 * settings file of their own. ModalDriver acts in modal windows: a 5 ms timer polls from whatever
 * event loop is running, including the loop of a modal window, and runs each queued step on the
 * next new modal window. LinkRig puts the link on a thread of its own, and waitIdle turns this
 * thread's events so that questions asked from that thread can be answered.
 */
#include "GuiTestSupport.h"
#include "LinkRig.h"

#include "TestPaths.h"

#include "document/Workspace.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvel::test {

void ensureGuiApplication()
{
    if (QApplication::instance())
        return;
    // The platform must be chosen before QApplication is constructed. argc and argv are static
    // because QApplication keeps references to them for its whole life.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tarvel-gui-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone before it.
    new QApplication(argc, argv);
}

ProgramFolder::ProgramFolder(const QString& settings)
{
    // The demo folders are linked, not copied, so every program folder shares the build's data.
    for (const char* folder : {"dat", "lng"})
        QFile::link(binDir() + QLatin1Char('/') + QLatin1String(folder), m_dir.filePath(QLatin1String(folder)));
    QFile f(m_dir.filePath(QStringLiteral("Tarvel.ini")));
    // The Language section is written first. The caller's settings text follows the blank line, so
    // it can add sections of its own; both parts are written as Latin-1.
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral("[Language]\r\nEnglish=0\r\nGerman=1\r\n\r\n").toLatin1() + settings.toLatin1());
}

QString ProgramFolder::readSettings() const
{
    QFile f(m_dir.filePath(QStringLiteral("Tarvel.ini")));
    // A file that cannot be opened reads as an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

ModalDriver::ModalDriver()
{
    ensureGuiApplication();
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
}

ModalDriver::~ModalDriver()
{
    m_timer.stop();
}

ModalDriver& ModalDriver::next(Step step)
{
    return next(std::move(step), {});
}

ModalDriver& ModalDriver::next(Step step, std::function<bool(QWidget*)> matches)
{
    // Only the first queued step records the window that is already modal as one to pass over, and
    // starts the wait clock. Later steps are timed from when the step before them ran.
    if (m_steps.empty()) {
        m_last = QApplication::activeModalWidget();
        m_waitingSince = QDateTime::currentMSecsSinceEpoch();
    }
    m_steps.push_back({std::move(step), std::move(matches)});
    m_timer.start();
    return *this;
}

void ModalDriver::poll()
{
    if (m_steps.empty()) {
        m_timer.stop();
        return;
    }
    // A window that closed may open again (the batch window lives on).
    if (m_last && !m_last->isVisible())
        m_last = nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    const auto& matches = m_steps.front().matches;
    // A window counts only if it is modal, visible, not the one last handled and, for nextOf
    // steps, of the wanted class.
    if (!modal || modal == m_last || !modal->isVisible() || (matches && !matches(modal))) {
        // After 30 seconds with no matching window the test fails, and every pending step is
        // dropped so the timer stops.
        if (QDateTime::currentMSecsSinceEpoch() - m_waitingSince > 30000) {
            ADD_FAILURE() << "a modal window did not open";
            m_steps.clear();
            m_timer.stop();
        }
        return;
    }
    // The step is taken off the queue before it runs. Its click may open the next modal window,
    // whose own loop calls poll again while this call is still running.
    Step step = std::move(m_steps.front().step);
    m_steps.pop_front();
    m_last = modal;
    m_waitingSince = QDateTime::currentMSecsSinceEpoch();
    step(modal);
}

QString describe(QWidget* widget)
{
    return widget ? QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->windowTitle()
                  : QStringLiteral("(none)");
}

} // namespace tarvel::test

namespace tarvel::test {

LinkRig::LinkRig(SerialPort& port, Clock& clock, Workspace& home, Prompter& prompter)
    : windows(prompter, QCoreApplication::instance()), link(port, clock, home.store, windows),
      jobs(home, link, thread, windows)
{
    thread.adopt(&link);
}

LinkRig::~LinkRig()
{
    windows.shutdown();
    thread.stop();
}

bool LinkRig::waitIdle(int ms)
{
    // While it waits, this thread's events keep turning, so questions that the link thread asks
    // through windows can still be shown and answered here.
    return QTest::qWaitFor([this] { return !jobs.busy(); }, ms);
}

} // namespace tarvel::test
