#include "GuiPrompter.h"
#include "app/AppContext.h"
#include "app/ModelChoice.h"
#include "app/SingleInstanceLock.h"
#include "app/StartupSequence.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QMessageBox>

using namespace tarvel;

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvel"));

    SingleInstanceLock lock;
    if (!lock.tryLock()) {
        QMessageBox::critical(nullptr, QStringLiteral("Tarvel"), QStringLiteral("Already running."));
        return 1;
    }

    QCommandLineParser parser;
    parser.addOption({QStringLiteral("data-dir"), QStringLiteral("Program folder holding \"dat\" and \"lng\"."), QStringLiteral("dir")});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Parameter file to open."));
    parser.process(qapp);
    const QString programDir = parser.isSet(QStringLiteral("data-dir"))
        ? QFileInfo(parser.value(QStringLiteral("data-dir"))).absoluteFilePath()
        : QApplication::applicationDirPath();

    gui::GuiPrompter prompter;
    AppContext app(programDir, prompter);
    EnsureLanguageList(app);
    // Until the start window exists the last choice of the settings file is loaded.
    const ModelChooser chooser = [](AppContext& ctx, bool again) {
        if (again)
            return false;
        QString error;
        const Catalog catalog = Catalog::load(ctx.catalogFile(), ctx.codec, &error);
        const ModelChoiceResult choice = ChooseModelByName(ctx, catalog, {}, {}, {}, {});
        if (!choice.ok) {
            ctx.prompter.tell(QStringLiteral("Tarvel"), choice.error, MessageIcon::Stop);
            return false;
        }
        ctx.applySelection(choice.selection);
        return true;
    };
    if (!RunModelSelection(app, chooser))
        return 0;

    gui::MainWindow window(app);
    window.show();
    return qapp.exec();
}
