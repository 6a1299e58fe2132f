/*
 * Keeps the main window's caption table, pairing each key of the language file's "Main" section
 * with its built-in English text and a kind, and looks captions up in a loaded language file.
 * mainCaption scans the table by key and passes the English text as the fallback; a key not in the
 * table is still read, without that fallback. The table is built once, on first use, and shared by
 * every later lookup.
 */
#include "catalog/MainWindowCaptions.h"

namespace tarvel {

const QList<CaptionEntry>& mainWindowCaptions()
{
    using K = CaptionKind;
    // A function-local static, built on the first call and returned by reference, so every caller
    // sees the same list. The keys are not in sorted order (Menu2j comes after Menu28, ToolB21
    // after ToolB15), so a lookup has to scan the whole list. Filter texts keep their
    // "description|pattern" pairs joined by '|' as written.
    static const QList<CaptionEntry> entries = {
        {"OpenFile1", "Parameter Datas (*.kvd)|*.kvd|All Files (*.*)|*.*", K::DialogFilter},
        {"OpenFile2", "Inv Type Datas (*.inv)|*.inv|Inv Capa Datas (*.cap)|*.cap", K::DialogFilter},
        {"SaveFile1", "Parameter Datas (*.kvd)|*.kvd|Parameter Table Datas (*.csv)|*.csv", K::DialogFilter},
        {"Unsaved", "The parameters have changes that are not saved. Save them first?", K::Message},
        {"Menu1", "Files", K::Menu},
        {"Menu11", "New", K::Menu},
        {"Menu12", "Open", K::Menu},
        {"Menu13", "Save", K::Menu},
        {"Menu14", "Save As", K::Menu},
        {"Menu16", "Page Setup", K::Menu},
        {"Menu17", "Print", K::Menu},
        {"Menu18", "RS-232C Setup", K::Menu},
        {"Menu19", "Exit", K::Menu},
        {"Menu2", "Parameter", K::Menu},
        {"Menu21", "Parameter Table", K::Menu},
        {"Menu22", "Undo", K::Menu},
        {"Menu23", "Redo", K::Menu},
        {"Menu24", "Copy", K::Menu},
        {"Menu25", "Parameter Import", K::Menu},
        {"Menu26", "Parameter Export", K::Menu},
        {"Menu27", "Selected Parameter Import", K::Menu},
        {"Menu28", "Selected Parameter Export", K::Menu},
        {"Menu2j", "Parameter Comparison", K::Menu},
        {"Menu29", "'Changed' Only", K::Menu},
        {"Menu2k", "Quick", K::Menu},
        {"Menu2a", "Select", K::Menu},
        {"Menu2b", "Select Clear", K::Menu},
        {"Menu2c", "Blind", K::Menu},
        {"Menu2d", "All Parameters", K::Menu},
        {"Menu2e", "Hex.", K::Menu},
        {"Menu2f", "Dec.", K::Menu},
        {"Menu2g", "Shipment", K::Menu},
        {"Menu2h", "Show Parameter Help", K::Menu},
        {"Menu2i", "Find", K::Menu},
        {"Menu3", "Key Pad", K::Menu},
        {"Menu4", "Monitoring", K::Menu},
        {"Menu41", "Inverter Info.", K::Menu},
        {"Menu42", "Monitor", K::Menu},
        {"Menu5", "Tools", K::Menu},
        {"Menu51", "Environment Options", K::Menu},
        {"Menu52", "Maintenance Mode", K::Menu},
        {"Menu6", "Help", K::Menu},
        {"Menu61", "Contents", K::Menu},
        {"Menu62", "About", K::Menu},
        {"ToolB1", "Communication Check", K::ToolHint},
        {"ToolB2", "New", K::ToolHint},
        {"ToolB3", "Open", K::ToolHint},
        {"ToolB4", "Save", K::ToolHint},
        {"ToolB5", "Save As", K::ToolHint},
        {"ToolB6", "Page Setup", K::ToolHint},
        {"ToolB7", "Preview and Print", K::ToolHint},
        {"ToolB8", "RS-232C Setup", K::ToolHint},
        {"ToolB9", "Parameter Table", K::ToolHint},
        {"ToolB10", "Undo", K::ToolHint},
        {"ToolB11", "Redo", K::ToolHint},
        {"ToolB12", "Parameter Import", K::ToolHint},
        {"ToolB13", "Parameter Export", K::ToolHint},
        {"ToolB14", "Selected Parameter Import", K::ToolHint},
        {"ToolB15", "Selected Parameter Export", K::ToolHint},
        {"ToolB21", "Parameter Comparison", K::ToolHint},
        {"ToolB16", "Find", K::ToolHint},
        {"ToolB23", "Quick", K::ToolHint},
        {"ToolB17", "Key Pad", K::ToolHint},
        {"ToolB22", "Inverter Infomation", K::ToolHint},
        {"ToolB18", "Monitoring", K::ToolHint},
        {"ToolB19", "Environment Options", K::ToolHint},
        {"ToolB20", "Help", K::ToolHint},
    };
    // The reference stays valid for the rest of the program.
    return entries;
}

QString captionText(const IniFile& language, const QString& section, const QString& key, const QString& english)
{
    // Only the language file is asked; english is returned when the key is missing there.
    return language.readString(section, key, english);
}

QString mainCaption(const IniFile& language, const char* key)
{
    // The first matching key wins; qstrcmp compares the strings by content, so key need not point
    // into the table.
    for (const CaptionEntry& e : mainWindowCaptions())
        if (qstrcmp(e.key, key) == 0)
            return language.readString(QStringLiteral("Main"), QLatin1String(key), QLatin1String(e.englishText));
    // A key outside the table gets readString's own default instead of English text.
    return language.readString(QStringLiteral("Main"), QLatin1String(key));
}

} // namespace tarvel
