/*
 * Supports the result window of a transfer. It builds an automatic file name from a time stamp and
 * decides whether saving skips the dialog. It writes the shown lines into the program folder. It
 * looks up the caption and save filter in the language section "WorkingRep", falling back to
 * English text.
 */
#include "jobs/TransferResult.h"

#include "text/TextFile.h"

namespace tarvel {

QString AutoResultFileName(const QDateTime& when)
{
    const QTime t = when.time();
    // Only the day of the month and the time go in. For example, 3 March at 09:05:07 gives
    // "3d9h5m7s.txt", and 3 April at the same time gives the same name.
    return QStringLiteral("%1d%2h%3m%4s.txt").arg(when.date().day()).arg(t.hour()).arg(t.minute()).arg(t.second());
}

bool ResultSavedAutomatically(const Workspace& ctx)
{
    const EnvironmentOptions& o = ctx.options;
    // The option can be chosen unless ParaResult and CompResult are both on; in that case
    // setup.option1 must be nonzero. For example, both on with option1 0 gives false whatever
    // ParaSkipSave holds.
    const bool selectable = !(o.ParaResult && o.CompResult) || ctx.setup.option1 != 0;
    return selectable && o.ParaSkipSave;
}

WriteResult SaveResultAutomatically(const Workspace& ctx, const TransferResult& result, const QDateTime& when)
{
    // Only ResultDisp is written, one line per entry, encoded with the workspace codec; ResultBuff
    // is not part of the file.
    return writeTextLines(ctx.programDir() + QLatin1Char('/') + AutoResultFileName(when), result.ResultDisp, ctx.codec);
}

QString ResultCaption(const Workspace& ctx, TransferMode mode)
{
    const QString section = QStringLiteral("WorkingRep");
    switch (mode) {
    case TransferMode::Import: return ctx.language.readString(section, QStringLiteral("FormIm"), QStringLiteral("Import Result"));
    case TransferMode::Export: return ctx.language.readString(section, QStringLiteral("FormEx"), QStringLiteral("Export Result"));
    case TransferMode::Compare: return ctx.language.readString(section, QStringLiteral("FormComp"), QStringLiteral("Comparison Result"));
    case TransferMode::Info: return ctx.language.readString(section, QStringLiteral("FormInfo"), QStringLiteral("Inverter Infomation"));
    // Any mode other than the four named ones gets the trip information caption.
    default: return ctx.language.readString(section, QStringLiteral("FormTrip"), QStringLiteral("Trip Information"));
    }
}

QString ResultSaveFilter(const Workspace& ctx, TransferMode mode)
{
    // Only the inverter information mode has its own filter, "SaveFile2"; every other mode shares
    // "SaveFile1". Each filter pairs a description and a pattern around "|".
    if (mode == TransferMode::Info)
        return ctx.language.readString(QStringLiteral("WorkingRep"), QStringLiteral("SaveFile2"),
                                       QStringLiteral("Inverter Infomation (*.txt)|*.txt"));
    return ctx.language.readString(QStringLiteral("WorkingRep"), QStringLiteral("SaveFile1"),
                                   QStringLiteral("Communication Result (*.txt)|*.txt"));
}

} // namespace tarvel
