#pragma once

#include <QString>
#include <optional>

namespace tarvel {

// The one way the core asks or tells the user something. The desktop program
// shows message boxes and file dialogs; the command line and the tests answer
// from a script.
enum class MessageIcon { None, Information, Warning, Stop, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, SaveDiscardCancel };
enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore, Save, Discard };

struct PromptMessage {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Warning;
    MessageButtons buttons = MessageButtons::Ok;
};

struct FileRequest {
    QString caption;
    QString folder;
    QString filter;      // "Text (*.a)|*.a|All (*.*)|*.*"
    int filterIndex = 1; // 1-based, as the filter lists it
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer ask(const PromptMessage& message) = 0;
    // The chosen file's full path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseOpenFile(const FileRequest& request) = 0;

    void tell(const QString& caption, const QString& text, MessageIcon icon = MessageIcon::Warning)
    {
        ask({caption, text, icon, MessageButtons::Ok});
    }
};

} // namespace tarvel
