#pragma once

// Answers the core's questions from a script, in order.
//
//   ScriptedPrompter p;
//   p.expect("Not found Language data file.");          // a plain message, answered OK
//   p.expectFile(std::nullopt);                         // the file dialog is cancelled
//   p.expect(" is closed.");
//   ... run the code under test ...
//   p.asked() holds every message shown, in order.
//
// A question the script did not expect, or an expected one that never came,
// fails the test when the prompter is destroyed.

#include "interaction/Prompter.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace tarvel::test {

class ScriptedPrompter : public Prompter {
public:
    ~ScriptedPrompter() override;

    // The next message must contain `fragment` (in its text or caption).
    ScriptedPrompter& expect(const QString& fragment, Answer answer = Answer::Ok);
    ScriptedPrompter& expectFile(std::optional<QString> path);
    // Answer every message with `answer` without checking it.
    void allowAny(Answer answer = Answer::Ok) { m_any = answer; }

    Answer ask(const PromptMessage& message) override;
    std::optional<QString> chooseOpenFile(const FileRequest& request) override;

    const std::vector<PromptMessage>& asked() const { return m_asked; }
    const std::vector<FileRequest>& fileRequests() const { return m_fileRequests; }

private:
    struct Step {
        bool isFile = false;
        QString fragment;
        Answer answer = Answer::Ok;
        std::optional<QString> path;
    };
    std::deque<Step> m_script;
    std::vector<PromptMessage> m_asked;
    std::vector<FileRequest> m_fileRequests;
    std::optional<Answer> m_any;
    QStringList m_failures;
};

} // namespace tarvel::test
