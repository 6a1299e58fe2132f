/*
 * Tests that ThreadedPrompter passes questions asked on a worker thread to its target on the
 * thread that owns the home object, and answers directly when already on that thread. After
 * shutdown it hands back a fixed safe answer for each button set without reaching the target.
 * runOnWorker turns the test thread's event loop until the worker finishes, which is what lets the
 * posted questions be answered.
 */
#include "ScriptedPrompter.h"
#include "interaction/ThreadedPrompter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>


using namespace tarvel;

namespace {

QCoreApplication& application()
{
    // QCoreApplication needs argc and argv that outlive it, so all are static, and the single app
    // is built on the first call.
    static int argc = 1;
    static char name[] = "threaded_prompter_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Records the thread each question is answered on.
class HomePrompter : public test::ScriptedPrompter {
public:
    Answer ask(const PromptMessage& message) override
    {
        answeredOn = QThread::currentThread();
        return ScriptedPrompter::ask(message);
    }
    QThread* answeredOn = nullptr;
};

// Runs `work` on a thread of its own while this thread's event loop turns.
template <typename Work>
void runOnWorker(Work work)
{
    QEventLoop loop;
    // The lambda captures by reference, which holds because this function waits for the worker
    // before it returns.
    QThread* worker = QThread::create([&] { work(); });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Without this loop turning, a question posted back to this thread would never be handled and
    // the worker would block.
    loop.exec();
    // finished can be emitted before the thread has fully ended, so wait before delete.
    worker->wait();
    delete worker;
}

TEST(ThreadedPrompter, AQuestionFromAJobIsAnsweredOnTheHomeThread)
{
    application();
    QObject home;
    HomePrompter target;
    target.expect("Retry the read?", Answer::Retry);
    // Both a question and a file choice are scripted, so both kinds of call are routed.
    target.expectFile(QStringLiteral("/tmp/chosen.kvd"));
    ThreadedPrompter prompter(target, &home);

    Answer answer = Answer::Ok;
    std::optional<QString> file;
    QThread* askedOn = nullptr;
    runOnWorker([&] {
        askedOn = QThread::currentThread();
        answer = prompter.ask({"Tarvel", "Retry the read?", MessageIcon::Warning, MessageButtons::AbortRetryIgnore});
        file = prompter.chooseOpenFile({});
    });
    EXPECT_EQ(answer, Answer::Retry);
    EXPECT_EQ(file, QStringLiteral("/tmp/chosen.kvd"));
    EXPECT_EQ(target.answeredOn, QThread::currentThread());
    // The question was asked on the worker but answered on the test thread.
    EXPECT_NE(askedOn, QThread::currentThread());
}

TEST(ThreadedPrompter, OnTheHomeThreadItAsksDirectly)
{
    application();
    QObject home;
    test::ScriptedPrompter target;
    target.expect("Saved.");
    ThreadedPrompter prompter(target, &home);
    // No event loop turns here, so the answer must come without posting.
    EXPECT_EQ(prompter.ask({"Tarvel", "Saved."}), Answer::Ok);
}

// Swallows the first question posted to its object and shuts the prompter down
// instead of answering: the job is waiting on an answer that never comes.
class ShutdownOnQuestion : public QObject {
public:
    explicit ShutdownOnQuestion(ThreadedPrompter& prompter) : m_prompter(prompter) {}
    // Only MetaCall events, which carry posted calls, are intercepted; returning true drops the
    // question.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MetaCall)
            return false;
        // Shutdown runs on the home thread while the worker is still waiting.
        m_prompter.shutdown();
        return true;
    }

private:
    ThreadedPrompter& m_prompter;
};

TEST(ThreadedPrompter, ShutdownGivesWaitingAndLaterQuestionsTheirSafeAnswer)
{
    application();
    QObject home;
    test::ScriptedPrompter target; // nothing may reach it
    ThreadedPrompter prompter(target, &home);
    ShutdownOnQuestion filter(prompter);
    home.installEventFilter(&filter);
    Answer waiting = Answer::Ok, later = Answer::Ok;
    runOnWorker([&] {
        // OkCancel gets Cancel for the waiting question, and YesNo gets No for the question asked
        // after shutdown.
        waiting = prompter.ask({"Tarvel", "Export anyway?", MessageIcon::Warning, MessageButtons::OkCancel});
        later = prompter.ask({"Tarvel", "Go on?", MessageIcon::Warning, MessageButtons::YesNo});
    });
    EXPECT_EQ(waiting, Answer::Cancel);
    EXPECT_EQ(later, Answer::No);
    EXPECT_TRUE(target.asked().empty());
}

TEST(ThreadedPrompter, SafeAnswers)
{
    // Where a cancelling or refusing choice exists it is the safe answer; Ok alone stays Ok.
    EXPECT_EQ(ThreadedPrompter::safeAnswer(MessageButtons::Ok), Answer::Ok);
    EXPECT_EQ(ThreadedPrompter::safeAnswer(MessageButtons::OkCancel), Answer::Cancel);
    EXPECT_EQ(ThreadedPrompter::safeAnswer(MessageButtons::YesNoCancel), Answer::Cancel);
    EXPECT_EQ(ThreadedPrompter::safeAnswer(MessageButtons::YesNo), Answer::No);
    EXPECT_EQ(ThreadedPrompter::safeAnswer(MessageButtons::AbortRetryIgnore), Answer::Abort);
}

} // namespace
