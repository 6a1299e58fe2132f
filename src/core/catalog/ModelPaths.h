#pragma once

#include <QString>

namespace tarvel {

// Where the files of the selected language and model are. Built from the
// program folder and the selection; a file picked by hand during loading moves
// the definition or capacity folder.
struct ModelPaths {
    QString programDir;
    QString langDir;
    QString languageFile;
    QString language, type, capacity, cpu;
    QString definitionDir;
    QString capacityDir;

    QString langPrefix() const { return language.left(3); }
    QString catalogFile() const { return programDir + QStringLiteral("/dat/Inverter.ini"); }
    QString modelDir() const { return programDir + QStringLiteral("/dat/") + type + QLatin1Char('(') + cpu + QLatin1Char(')'); }
    QString infoFile() const { return definitionDir + QStringLiteral("/Info.ini"); }
    QString definitionFile() const { return definitionDir + QLatin1Char('/') + type + QLatin1Char('(') + langPrefix() + QStringLiteral(").inv"); }
    QString capacityFile() const { return capacityDir + QLatin1Char('/') + type + capacity + QStringLiteral(".cap"); }
    QString helpFile() const { return programDir + QStringLiteral("/Tarvel(") + langPrefix() + QStringLiteral(").hlp"); }
    QString paramHelpFile() const { return definitionDir + QLatin1Char('/') + type + QLatin1Char('(') + langPrefix() + QStringLiteral(").hlp"); }

    // Rebuilds every derived path from the program folder and the selection.
    void rebuild()
    {
        if (langDir.isEmpty())
            langDir = programDir + QStringLiteral("/lng");
        languageFile = langDir + QLatin1Char('/') + language + QStringLiteral(".ini");
        definitionDir = modelDir();
        capacityDir = definitionDir;
    }
};

} // namespace tarvel
