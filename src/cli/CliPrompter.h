#pragma once

#include "interaction/Prompter.h"

#include <QTextStream>

namespace tarvel::cli {

// Shows every message on stderr and answers questions the way the command
// line asked (--yes, --no, --cancel); without an answer given, the safe one.
class CliPrompter : public Prompter {
public:
    enum class Policy { Safe, Yes, No, Cancel };
    explicit CliPrompter(Policy policy = Policy::Safe) : m_policy(policy) {}

    Answer ask(const PromptMessage& message) override;
    std::optional<QString> chooseOpenFile(const FileRequest& request) override;

private:
    Policy m_policy;
};

} // namespace tarvel::cli
