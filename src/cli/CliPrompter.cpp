/*
 * Answers prompts without a person at the keyboard. Each message is printed to stderr on one line,
 * and the answer is picked from the button set and the command-line policy; a file request always
 * returns no file.
 */
#include "CliPrompter.h"

#include <cstdio>

namespace tarvel::cli {

namespace {

void printMessage(const PromptMessage& m)
{
    QString text = m.text;
    text.replace(QLatin1Char('\n'), QStringLiteral(" "));
    // Newlines become spaces so each message stays one stderr line, prefixed by its caption when
    // there is one.
    const QByteArray line = (m.caption.isEmpty() ? text : m.caption + QStringLiteral(": ") + text).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
}

} // namespace

Answer CliPrompter::ask(const PromptMessage& message)
{
    printMessage(message);
    switch (message.buttons) {
    case MessageButtons::Ok:
        return Answer::Ok;
    case MessageButtons::OkCancel:
        // Only Yes accepts; Safe, No and Cancel all choose the refusing answer. Likewise, for
        // AbortRetryIgnore anything but Yes aborts.
        return m_policy == Policy::Yes ? Answer::Ok : Answer::Cancel;
    case MessageButtons::YesNo:
        return m_policy == Policy::Yes ? Answer::Yes : Answer::No;
    case MessageButtons::YesNoCancel:
        return m_policy == Policy::Yes ? Answer::Yes : m_policy == Policy::No ? Answer::No : Answer::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return m_policy == Policy::Yes ? Answer::Ignore : Answer::Abort;
    case MessageButtons::SaveDiscardCancel:
        return Answer::Cancel; // the command line keeps no unsaved document
    }
    // Reached only for a button value outside the cases above.
    return Answer::Cancel;
}

std::optional<QString> CliPrompter::chooseOpenFile(const FileRequest& request)
{
    std::fprintf(stderr, "No file chosen in \"%s\" (no dialog on the command line).\n",
                 request.folder.toLocal8Bit().constData());
    return std::nullopt;
}

} // namespace tarvel::cli
