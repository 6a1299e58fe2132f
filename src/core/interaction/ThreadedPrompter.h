#pragma once

#include "interaction/Prompter.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tarvel {

// Lets a job on another thread ask its questions on the thread of `home` (the
// windows' thread), and waits there for the answer. Asked on the home thread,
// it asks directly.
//
// The waiting side never holds the home thread: the question is posted to the
// home thread's event loop and the job sleeps until it is answered. After
// shutdown() every waiting and later question gets its safe answer at once, so
// a job can always run to its end while the windows close.
class ThreadedPrompter : public Prompter {
public:
    ThreadedPrompter(Prompter& target, QObject* home);
    ~ThreadedPrompter() override;

    Answer ask(const PromptMessage& message) override;
    std::optional<QString> chooseOpenFile(const FileRequest& request) override;

    void shutdown();

    // The answer that ends a question nobody can see: Cancel where it is
    // offered, else No, Abort or OK.
    static Answer safeAnswer(MessageButtons buttons);

    // Runs `call` on the home thread and waits for what it returns;
    // `closedResult` after shutdown.
    template <typename Result>
    Result callOnHome(std::function<Result()> call, Result closedResult);

    // Starts `begin` on the home thread with a function that answers, and waits
    // until something there answers (a click, say); `closedResult` after
    // shutdown. Whatever answers after the wait has ended changes nothing.
    template <typename Result>
    Result awaitOnHome(std::function<void(std::function<void(Result)> answer)> begin, Result closedResult);

private:
    // Shared with calls still queued on the home thread, which may run after
    // this prompter is gone.
    struct State {
        std::mutex mutex;
        std::condition_variable answered;
        bool closed = false;
    };
    Prompter& m_target;
    QPointer<QObject> m_home;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

template <typename Result>
Result ThreadedPrompter::awaitOnHome(std::function<void(std::function<void(Result)>)> begin, Result closedResult)
{
    QObject* home = m_home.data();
    const std::shared_ptr<State> state = m_state;
    auto result = std::make_shared<std::optional<Result>>();
    auto answer = [state, result](Result r) {
        const std::lock_guard lock(state->mutex);
        if (!result->has_value())
            *result = std::move(r);
        state->answered.notify_all();
    };
    {
        const std::lock_guard lock(state->mutex);
        if (state->closed || !home)
            return closedResult;
    }
    if (QThread::currentThread() == home->thread()) {
        // On the home thread there is nobody to wait for an answer that comes later.
        begin(answer);
        const std::lock_guard lock(state->mutex);
        return result->has_value() ? **result : closedResult;
    }
    QMetaObject::invokeMethod(
        home,
        [state, begin, answer] {
            {
                const std::lock_guard lock(state->mutex);
                if (state->closed)
                    return;
            }
            begin(answer);
        },
        Qt::QueuedConnection);
    std::unique_lock lock(state->mutex);
    state->answered.wait(lock, [&] { return state->closed || result->has_value(); });
    return result->has_value() ? **result : closedResult;
}

template <typename Result>
Result ThreadedPrompter::callOnHome(std::function<Result()> call, Result closedResult)
{
    return awaitOnHome<Result>([call](std::function<void(Result)> answer) { answer(call()); }, closedResult);
}

} // namespace tarvel
