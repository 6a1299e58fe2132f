#pragma once

#include <QCommandLineOption>
#include <QStringList>

namespace tarvel::cli {

// A command-line parser reads "-1" as an unknown option. Before parsing, a
// negative number that no option takes as its value is hidden behind a mark;
// the positional arguments get it back afterwards.
QStringList HideNegativeNumbers(const QStringList& arguments, const QList<QCommandLineOption>& options);
QStringList RestoreNegativeNumbers(const QStringList& positional);

} // namespace tarvel::cli
