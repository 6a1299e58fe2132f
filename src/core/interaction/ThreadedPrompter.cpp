/*
 * Forwards each question to the target prompter on the home thread through callOnHome, passing the
 * safe answer as the result once the prompter is closed.
 */
#include "interaction/ThreadedPrompter.h"

namespace tarvel {

ThreadedPrompter::ThreadedPrompter(Prompter& target, QObject* home) : m_target(target), m_home(home) {}

ThreadedPrompter::~ThreadedPrompter()
{
    shutdown();
}

// Sets closed under the mutex and wakes every thread waiting on answered.
void ThreadedPrompter::shutdown()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->closed = true;
    m_state->answered.notify_all();
}

// Plain OK buttons fall through to Answer::Ok.
Answer ThreadedPrompter::safeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::SaveDiscardCancel: return Answer::Cancel;
    case MessageButtons::YesNo: return Answer::No;
    case MessageButtons::AbortRetryIgnore: return Answer::Abort;
    case MessageButtons::Ok: break;
    }
    return Answer::Ok;
}

Answer ThreadedPrompter::ask(const PromptMessage& message)
{
    // The queued call captures the target and a copy of the message, not this.
    Prompter* target = &m_target;
    return callOnHome<Answer>([target, message] { return target->ask(message); }, safeAnswer(message.buttons));
}

std::optional<QString> ThreadedPrompter::chooseOpenFile(const FileRequest& request)
{
    Prompter* target = &m_target;
    return callOnHome<std::optional<QString>>([target, request] { return target->chooseOpenFile(request); },
                                              std::nullopt);
}

} // namespace tarvel
