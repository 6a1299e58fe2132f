#include "GuiTestSupport.h"

#include "TestPaths.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace tarvel::test {

void ensureGuiApplication()
{
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tarvel-gui-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone before it.
    new QApplication(argc, argv);
}

ProgramFolder::ProgramFolder(const QString& settings)
{
    for (const char* folder : {"dat", "lng"})
        QFile::link(binDir() + QLatin1Char('/') + QLatin1String(folder), m_dir.filePath(QLatin1String(folder)));
    QFile f(m_dir.filePath(QStringLiteral("Tarvel.ini")));
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral("[Language]\r\nEnglish=0\r\nGerman=1\r\n\r\n").toLatin1() + settings.toLatin1());
}

QString ProgramFolder::readSettings() const
{
    QFile f(m_dir.filePath(QStringLiteral("Tarvel.ini")));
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
    if (m_steps.empty()) {
        m_last = QApplication::activeModalWidget();
        m_waitingSince = QDateTime::currentMSecsSinceEpoch();
    }
    m_steps.push_back(std::move(step));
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
    if (!modal || modal == m_last || !modal->isVisible()) {
        if (QDateTime::currentMSecsSinceEpoch() - m_waitingSince > 30000) {
            ADD_FAILURE() << "a modal window did not open";
            m_steps.clear();
            m_timer.stop();
        }
        return;
    }
    Step step = std::move(m_steps.front());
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
