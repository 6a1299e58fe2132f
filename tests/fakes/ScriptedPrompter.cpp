/*
 * Replays a queue of expected steps against the core's prompts: ask and chooseOpenFile each take
 * the front step only if it is of their kind. Mismatches are stored rather than failed at once,
 * and the destructor reports them together with every step left unused as gtest failures.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace tarvel::test {

ScriptedPrompter::~ScriptedPrompter()
{
    for (const QString& f : m_failures)
        ADD_FAILURE() << f.toStdString();
    for (const Step& s : m_script)
        ADD_FAILURE() << "Expected " << (s.isFile ? "a file dialog" : "message \"" + s.fragment.toStdString() + "\"")
                      << " that never came";
}

ScriptedPrompter& ScriptedPrompter::expect(const QString& fragment, Answer answer)
{
    m_script.push_back({false, fragment, answer, std::nullopt});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectFile(std::optional<QString> path)
{
    m_script.push_back({true, QString(), Answer::Ok, std::move(path)});
    return *this;
}

Answer ScriptedPrompter::ask(const PromptMessage& message)
{
    m_asked.push_back(message);
    // Answers without touching the script, so any message steps still queued fail at destruction.
    if (m_any)
        return *m_any;
    // A file step at the front is left in place, so one unexpected message does not shift the rest
    // of the script.
    if (m_script.empty() || m_script.front().isFile) {
        m_failures.append(QStringLiteral("Unexpected message \"%1\" (caption \"%2\")").arg(message.text, message.caption));
        return Answer::Cancel;
    }
    const Step s = m_script.front();
    m_script.pop_front();
    // A mismatch still consumes the step and returns its answer.
    if (!message.text.contains(s.fragment) && !message.caption.contains(s.fragment))
        m_failures.append(QStringLiteral("Expected message \"%1\", got \"%2\"").arg(s.fragment, message.text));
    return s.answer;
}

std::optional<QString> ScriptedPrompter::chooseOpenFile(const FileRequest& request)
{
    m_fileRequests.push_back(request);
    if (m_script.empty() || !m_script.front().isFile) {
        m_failures.append(QStringLiteral("Unexpected file dialog in \"%1\"").arg(request.folder));
        return std::nullopt;
    }
    const Step s = m_script.front();
    m_script.pop_front();
    return s.path;
}

} // namespace tarvel::test
