#pragma once

#include "interaction/Prompter.h"
#include "interaction/MessageList.h"

namespace tarvel {

// Shows numbered messages of the language file the way every window does:
// the text of message n with message 0 as caption.
class Messenger {
public:
    Messenger(Prompter& prompter, const MessageList& messages) : m_prompter(prompter), m_messages(messages) {}

    Answer show(int n, MessageIcon icon = MessageIcon::Warning, MessageButtons buttons = MessageButtons::Ok) const
    {
        return m_prompter.ask({m_messages.caption(), m_messages.text(n), icon, buttons});
    }
    Prompter& prompter() const { return m_prompter; }
    const MessageList& messages() const { return m_messages; }

private:
    Prompter& m_prompter;
    const MessageList& m_messages;
};

} // namespace tarvel
