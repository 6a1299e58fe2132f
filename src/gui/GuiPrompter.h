#pragma once

#include "app/Prompter.h"

class QWidget;

namespace tarvel::gui {

// The core's questions as message boxes and file dialogs.
class GuiPrompter : public Prompter {
public:
    explicit GuiPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    Answer ask(const PromptMessage& message) override;
    std::optional<QString> chooseOpenFile(const FileRequest& request) override;

    // "Text (*.a)|*.a|All (*.*)|*.*" to Qt's ";;" list of "Text (*.a)".
    static QStringList qtFilters(const QString& filter);

private:
    QWidget* m_parent;
};

} // namespace tarvel::gui
