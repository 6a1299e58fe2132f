#pragma once

#include "interaction/Prompter.h"

#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <memory>
#include <mutex>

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

private:
    template <typename Result, typename Call>
    Result onHome(Call call, Result closedResult);

    // Shared with questions still queued on the home thread, which may run
    // after this prompter is gone.
    struct State {
        std::mutex mutex;
        std::condition_variable answered;
        bool closed = false;
    };
    Prompter& m_target;
    QPointer<QObject> m_home;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace tarvel
