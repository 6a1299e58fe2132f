#pragma once

// Shared pieces of the desktop program's tests:
//
//   ensureGuiApplication();                 // one offscreen QApplication per process
//   ProgramFolder folder("[Options]\r\nCheckInv=1\r\n");  // demo data, settings of its own
//   ModalDriver driver;
//   driver.next([](QWidget* w) { ... click in the modal window w ... });
//   ... code that opens a modal window ...
//   EXPECT_TRUE(driver.done());             // every step ran

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>

namespace tarvel::test {

void ensureGuiApplication();

// A program folder in a temporary directory: the demo "dat" and "lng" linked
// from the build, and a settings file written from `settings`.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& settings = QString());
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString readSettings() const;

private:
    QTemporaryDir m_dir;
};

// Plays the user's part in modal windows: each step waits for the next modal
// window (one that was not the active modal window when the step became
// due) and runs on it. A step that never finds its window fails the test.
class ModalDriver {
public:
    using Step = std::function<void(QWidget* modal)>;
    ModalDriver();
    ~ModalDriver();

    ModalDriver& next(Step step);
    // The next modal window of class T, passing over others (a batch window
    // that comes to the front again while its batch runs, say).
    template <typename T>
    ModalDriver& nextOf(std::function<void(T*)> step)
    {
        return next([step](QWidget* w) { step(qobject_cast<T*>(w)); },
                    [](QWidget* w) { return qobject_cast<T*>(w) != nullptr; });
    }
    bool done() const { return m_steps.empty(); }

private:
    ModalDriver& next(Step step, std::function<bool(QWidget*)> matches);
    void poll();

    struct Pending {
        Step step;
        std::function<bool(QWidget*)> matches; // empty: any window
    };
    std::deque<Pending> m_steps;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    qint64 m_waitingSince = 0;
};

// The current settings text of a window's widgets for failure messages.
QString describe(QWidget* widget);

} // namespace tarvel::test
