#include "settings/EnvironmentOptions.h"

#include "settings/IniFile.h"

#include <cmath>

namespace tarvel {

namespace {
const QString kOptions = QStringLiteral("Options");
} // namespace

void EnvironmentOptions::load(const IniFile& s)
{
    const auto flag = [&](const char* key, bool def) { return s.readBool(kOptions, QLatin1String(key), def); };
    const auto number = [&](const char* key, int def) { return s.readInteger(kOptions, QLatin1String(key), def); };
    const auto bounded = [&](const char* key, int def, int lo, int hi) { return qBound(lo, number(key, def), hi); };
    StartLang = flag("CheckLang", true);
    StartInv = flag("CheckInv", true);
    PrinterChk = flag("CheckPrt", false);
    TypCapChk = true;
    EEPWriteEnable = flag("Eeprom", true);
    WriteNotChgPara = flag("ChgPara1", false);
    ParaErrDisp = flag("ComDisp", true);
    ParaResult = flag("Result", true);
    CompMsgDisp = flag("CompDisp", false);
    CompResult = flag("ResultC", true);
    SUMode = flag("Mainte", false);
    SaveNotChgPara = flag("ChgPara2", false);
    ParaSkipSave = flag("SkipFile", true);
    FileRegist = flag("RegistFile", true);
    ParaEnt = flag("Entkey", true);
    // A hand-edited settings file must not put a field outside what its entry allows.
    UndoMaxSet = bounded("UndoMax", 10, 0, 100);
    LedDispTime = bounded("PanelTime1", 260, 0, 1000);
    MonCB = number("MonBack", 0xFFFFFF);
    TBValSet = bounded("MonVal", 15, 0, 100);
    FreeUnitMon = flag("MonMode2", false);
    ValMulti = bounded("MonMode2Multi", 100, 1, 20000);
    CntMon = flag("MonMode3", false);
    CntMonTime = bounded("MonMode3T", 120, 30, 1440);
    CntMonSmp = bounded("MonMode3Smp", 10, 10, 300);
    MonInvDrive = flag("MonMode4", false);
    MonAlrmDisp = flag("MonMode5", true);
    MonTripDisp = flag("MonMode6", true);
    MonTripDataDisp = flag("MonMode7", true);
    MonKeep = flag("MonKeep", false);
    PCellC = number("MCC", 0xFFFFFF);
    PBackC = number("MBC", 0xE0FFFF);
    ComSpMarg = bounded("MMG", 50, 0, 100);
    WaitMsgC = number("MWC", 0x808080);
    CTimeC = number("MTC", 0x808080);
    CErrC = number("MEC", 0x808080);
}

void EnvironmentOptions::save(IniFile& s, bool maintenanceOn) const
{
    const auto flag = [&](const char* key, bool v) { s.writeBool(kOptions, QLatin1String(key), v); };
    const auto number = [&](const char* key, int v) { s.writeInteger(kOptions, QLatin1String(key), v); };
    flag("CheckLang", StartLang);
    flag("CheckInv", StartInv);
    flag("CheckPrt", PrinterChk);
    flag("CheckInvTyp", TypCapChk);
    flag("Eeprom", EEPWriteEnable);
    flag("ChgPara1", WriteNotChgPara);
    flag("ComDisp", ParaErrDisp);
    flag("Result", ParaResult);
    flag("CompDisp", CompMsgDisp);
    flag("ResultC", CompResult);
    if (!maintenanceOn)
        flag("Mainte", SUMode);
    flag("ChgPara2", SaveNotChgPara);
    flag("SkipFile", ParaSkipSave);
    flag("RegistFile", FileRegist);
    flag("Entkey", ParaEnt);
    number("UndoMax", UndoMaxSet);
    number("PanelTime1", LedDispTime);
    number("MonBack", MonCB);
    number("MonVal", TBValSet);
    flag("MonMode2", FreeUnitMon);
    number("MonMode2Multi", ValMulti);
    flag("MonMode3", CntMon);
    number("MonMode3T", CntMonTime);
    number("MonMode3Smp", CntMonSmp);
    flag("MonMode4", MonInvDrive);
    flag("MonMode5", MonAlrmDisp);
    flag("MonMode6", MonTripDisp);
    flag("MonMode7", MonTripDataDisp);
    flag("MonKeep", MonKeep);
    number("MCC", PCellC);
    number("MBC", PBackC);
    number("MMG", ComSpMarg);
    number("MWC", WaitMsgC);
    number("MTC", CTimeC);
    number("MEC", CErrC);
}

EntryResult ValidateOptionEntry(const QString& text, const OptionRange& range)
{
    EntryResult r;
    bool ok = false;
    const double typed = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(typed)) {
        r.check = EntryCheck::NotNumber;
        r.shownText = text;
        return r;
    }
    const double scaled = typed * range.scale;
    const double tested = range.scale == 1 ? scaled : std::round(scaled);
    if (tested < range.minimum) {
        r.check = EntryCheck::BelowMinimum;
        r.value = range.minimum;
        r.shownText = QLatin1String(range.lowText);
    } else if (tested > range.maximum) {
        r.check = EntryCheck::AboveMaximum;
        r.value = range.maximum;
        r.shownText = QLatin1String(range.highText);
    } else {
        // Rounded for the test but truncated for the field, 0.005 would store 0: keep it in range.
        r.value = qBound(range.minimum, int(std::trunc(scaled)), range.maximum);
        r.shownText = text;
    }
    return r;
}

} // namespace tarvel
