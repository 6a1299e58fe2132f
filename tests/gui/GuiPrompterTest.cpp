// The core's questions as the user sees them: message boxes with the buttons
// asked for, and the export warning window for a model mismatch.

#include "GuiFixture.h"

#include "GuiPrompter.h"
#include "dialogs/ModelMismatchWarning.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

using namespace tarvel;
using namespace tarvel::gui;
using tarvel::test::GuiFixture;
using tarvel::test::ModalDriver;

TEST(GuiPrompter, ExportWarningShowsItsOwnWindow)
{
    GuiFixture f;
    GuiPrompter prompter;
    prompter.setContext(f.app.get());
    // The warning window is expected to take its width from this setting, so the value is written
    // before ask opens the window.
    f.app->settings.writeInteger("Msg_W", "EXP", 420);
    for (const bool ok : {true, false}) {
        ModalDriver driver;
        // ask does not return until its window closes, so the step must be queued first; the
        // driver's timer then runs it inside that window's loop and clicks the button that ends
        // it.
        driver.next([ok](QWidget* modal) {
            auto* w = qobject_cast<ModelMismatchWarning*>(modal);
            ASSERT_NE(w, nullptr) << tarvel::test::describe(modal).toStdString();
            EXPECT_EQ(w->width(), 420);
            EXPECT_EQ(w->findChild<QLabel*>("titleLabel")->text(), "Warning:");
            EXPECT_EQ(w->findChild<QLabel*>("line6")->text(), "CANCEL stops the export.");
            EXPECT_EQ(w->findChild<QPushButton*>("cancelButton")->text(), "CANCEL");
            w->findChild<QPushButton*>(ok ? "okButton" : "cancelButton")->click();
        });
        // This question is expected to open ModelMismatchWarning rather than a plain message box,
        // as the cast in the step checks.
        const Answer a = prompter.ask({"Warning:", "line", MessageIcon::Warning, MessageButtons::OkCancel});
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(a, ok ? Answer::Ok : Answer::Cancel);
    }
}

TEST(GuiPrompter, MessageBoxesCarryTheButtonsAndIconsAsked)
{
    GuiFixture f;
    GuiPrompter prompter;
    prompter.setContext(f.app.get());
    struct Case {
        MessageButtons buttons;
        MessageIcon icon;
        // A closed box is expected to give Abort for AbortRetryIgnore and Cancel for OkCancel, as
        // the table rows show.
        QMessageBox::StandardButton press; // NoButton: closed with Esc
        Answer expected;
    };
    const Case cases[] = {
        {MessageButtons::AbortRetryIgnore, MessageIcon::Warning, QMessageBox::Retry, Answer::Retry},
        {MessageButtons::AbortRetryIgnore, MessageIcon::Warning, QMessageBox::NoButton, Answer::Abort},
        {MessageButtons::YesNoCancel, MessageIcon::Question, QMessageBox::No, Answer::No},
        {MessageButtons::OkCancel, MessageIcon::Stop, QMessageBox::NoButton, Answer::Cancel},
        {MessageButtons::Ok, MessageIcon::Information, QMessageBox::Ok, Answer::Ok},
    };
    for (const Case& c : cases) {
        ModalDriver driver;
        driver.next([c](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Tarvel");
            // Only the Stop icon's mapping is checked, and it must become QMessageBox::Critical.
            if (c.icon == MessageIcon::Stop) {
                EXPECT_EQ(box->icon(), QMessageBox::Critical);
            }
            if (c.press == QMessageBox::NoButton)
                box->reject();
            else
                box->button(c.press)->click();
        });
        EXPECT_EQ(prompter.ask({"Tarvel", "text", c.icon, c.buttons}), c.expected);
        EXPECT_TRUE(driver.done());
    }
}

TEST(GuiPrompter, DialogFiltersBecomeQtFilters)
{
    // Each pair of description and pattern keeps only the description when it already names its
    // patterns. A bare description gets the pattern list appended in parentheses, with the
    // semicolons turned into spaces: "Pictures|*.bmp;*.jpg" becomes "Pictures (*.bmp *.jpg)".
    EXPECT_EQ(GuiPrompter::qtFilters("Parameter Datas (*.kvd)|*.kvd|All Files (*.*)|*.*"),
              QStringList({"Parameter Datas (*.kvd)", "All Files (*.*)"}));
    EXPECT_EQ(GuiPrompter::qtFilters("Pictures|*.bmp;*.jpg"), QStringList({"Pictures (*.bmp *.jpg)"}));
}
