#pragma once

#include <QString>
#include <QStringList>

namespace tarvel {

// Section "General" of the language file: message n is entry n counted from 0,
// message 0 is the caption of the program's message boxes.
struct MessageList {
    QStringList MsgSec;
    QStringList Messages;

    QString text(int n) const
    {
        return n >= 0 && n < Messages.size() ? Messages.at(n) : QStringLiteral("-");
    }
    QString caption() const { return text(0); }
};

} // namespace tarvel
