/*
 * Lets positional arguments such as "-5" through QCommandLineParser. HideNegativeNumbers prefixes
 * a control mark to each negative number that is not an option's value, and RestoreNegativeNumbers
 * strips it from the positional arguments after parsing. The two must be used together around one
 * parse.
 */
#include "NegativeNumbers.h"

#include <QRegularExpression>

namespace tarvel::cli {

namespace {

// A character no option starts with and no one types.
const QChar kMark = QChar(0x1F);

bool isNegativeNumber(const QString& argument)
{
    // "-5", "-2.5" and "-3," match; "-x", "--5" and "-5e2" do not.
    static const QRegularExpression number(QStringLiteral("^-[0-9]+([.,][0-9]*)?$"));
    return number.match(argument).hasMatch();
}

} // namespace

QStringList HideNegativeNumbers(const QStringList& arguments, const QList<QCommandLineOption>& options)
{
    // valued lists every spelling of the options that take a value, with one dash for one-letter
    // names and two otherwise.
    QStringList valued;
    for (const QCommandLineOption& o : options)
        if (!o.valueName().isEmpty())
            for (const QString& name : o.names())
                valued << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QStringList out;
    bool takesValue = false;
    bool positionalOnly = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Index 0 is the program name. An argument right after a valued option is that option's
        // value and stays as it is, e.g. "--timeout -5".
        if (i > 0 && !takesValue && !positionalOnly && isNegativeNumber(a))
            out << kMark + a;
        else
            out << a;
        // After "--" the parser treats everything as positional, so nothing more is hidden and no
        // option takes a value.
        positionalOnly = positionalOnly || a == QLatin1String("--");
        // takesValue clears after one value, so "--port --port" reads as an option followed by its
        // value.
        takesValue = !takesValue && !positionalOnly && valued.contains(a);
    }
    return out;
}

QStringList RestoreNegativeNumbers(const QStringList& positional)
{
    QStringList out;
    for (const QString& a : positional)
        out << (a.startsWith(kMark) ? a.mid(1) : a);
    return out;
}

} // namespace tarvel::cli
