#pragma once

#include "settings/IniFile.h"

#include <QList>
#include <QString>

namespace tarvel {

enum class CaptionKind { DialogFilter, Menu, ToolHint, Message };

struct CaptionEntry {
    const char* key;         // key of section "Main" of the language file
    const char* englishText; // built-in default
    CaptionKind kind;
};

// The main window's menu captions, tool button hints and file dialog filters,
// in the order the language file lists them.
const QList<CaptionEntry>& mainWindowCaptions();

// A caption of the language file with its built-in English default.
QString captionText(const IniFile& language, const QString& section, const QString& key, const QString& english);
QString mainCaption(const IniFile& language, const char* key);

} // namespace tarvel
