#pragma once

#include "interaction/Prompter.h"

#include <QStringList>

class QWidget;

namespace tarvel {
class AppContext;
}

namespace tarvel::gui {

// The core's questions as message boxes and file dialogs. The export warning
// (the title of section "Download_M" with OK and Cancel) gets its own window.
class GuiPrompter : public Prompter {
public:
    explicit GuiPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    // The language and settings the export warning takes its texts and width from.
    void setContext(const AppContext* app) { m_app = app; }

    Answer ask(const PromptMessage& message) override;
    std::optional<QString> chooseOpenFile(const FileRequest& request) override;

    struct SaveChoice {
        QString path;
        int filterIndex = 1; // 1-based, as the filter lists it
    };
    // The save dialog (it asks before overwriting); nothing when cancelled.
    static std::optional<SaveChoice> chooseSaveFile(QWidget* parent, const FileRequest& request);

    // "Text (*.a)|*.a|All (*.*)|*.*" to Qt's ";;" list of "Text (*.a)".
    static QStringList qtFilters(const QString& filter);
    bool isExportWarning(const PromptMessage& message) const;

private:
    QWidget* dialogParent() const;

    QWidget* m_parent;
    const AppContext* m_app = nullptr;
};

} // namespace tarvel::gui
