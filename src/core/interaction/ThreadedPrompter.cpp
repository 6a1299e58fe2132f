#include "interaction/ThreadedPrompter.h"

#include <QThread>


namespace tarvel {

ThreadedPrompter::ThreadedPrompter(Prompter& target, QObject* home) : m_target(target), m_home(home) {}

ThreadedPrompter::~ThreadedPrompter()
{
    shutdown();
}

void ThreadedPrompter::shutdown()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->closed = true;
    m_state->answered.notify_all();
}

Answer ThreadedPrompter::safeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return Answer::Cancel;
    case MessageButtons::YesNo: return Answer::No;
    case MessageButtons::AbortRetryIgnore: return Answer::Abort;
    case MessageButtons::Ok: break;
    }
    return Answer::Ok;
}

template <typename Result, typename Call>
Result ThreadedPrompter::onHome(Call call, Result closedResult)
{
    QObject* home = m_home.data();
    if (home && QThread::currentThread() == home->thread())
        return call();

    // Shared with the posted call, which may run after this wait has given up.
    auto result = std::make_shared<std::optional<Result>>();
    const std::shared_ptr<State> state = m_state;
    {
        const std::lock_guard lock(state->mutex);
        if (state->closed || !home)
            return closedResult;
    }
    QMetaObject::invokeMethod(
        home,
        [state, result, call] {
            {
                const std::lock_guard lock(state->mutex);
                if (state->closed)
                    return;
            }
            Result r = call();
            const std::lock_guard lock(state->mutex);
            *result = std::move(r);
            state->answered.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(state->mutex);
    state->answered.wait(lock, [&] { return state->closed || result->has_value(); });
    return result->has_value() ? **result : closedResult;
}

Answer ThreadedPrompter::ask(const PromptMessage& message)
{
    Prompter* target = &m_target;
    return onHome<Answer>([target, message] { return target->ask(message); }, safeAnswer(message.buttons));
}

std::optional<QString> ThreadedPrompter::chooseOpenFile(const FileRequest& request)
{
    Prompter* target = &m_target;
    return onHome<std::optional<QString>>([target, request] { return target->chooseOpenFile(request); },
                                          std::nullopt);
}

} // namespace tarvel
