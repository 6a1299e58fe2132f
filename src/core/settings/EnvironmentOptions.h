#pragma once

#include "settings/NumericEntry.h"
#include "settings/SettingKey.h"

#include <QString>
#include <QStringView>
#include <span>

namespace tarvel {

class IniFile;

// The fields of the record, in the order of the record and of the settings file.
enum class OptionField {
    StartLang, StartInv, PrinterChk, TypCapChk, EEPWriteEnable, WriteNotChgPara, ParaErrDisp, ParaResult,
    CompMsgDisp, CompResult, SUMode,
    SaveNotChgPara, ParaSkipSave, FileRegist, ParaEnt, UndoMaxSet,
    LedDispTime, MonCB, TBValSet, FreeUnitMon, ValMulti, CntMon, CntMonTime, CntMonSmp, MonInvDrive, MonAlrmDisp,
    MonTripDisp, MonTripDataDisp, MonKeep,
    MainteClear, DispBuffer, PCellC, PBackC, ComSpMarg, ComChkTimes, WaitMsgC, CTimeC, CErrC,
};
inline constexpr int kOptionFieldCount = int(OptionField::CErrC) + 1;

// The user's preferences, stored in section "Options" of the settings file.
// Other parts read them at the moment they need them. Keys, defaults and
// ranges are those of OptionDescriptors(); a new record holds the defaults.
struct EnvironmentOptions {
    EnvironmentOptions();

    // Startup/Comm.
    bool StartLang{};
    bool StartInv{};
    bool PrinterChk{};
    bool TypCapChk{}; // always on
    bool EEPWriteEnable{};
    bool WriteNotChgPara{};
    bool ParaErrDisp{};
    bool ParaResult{};
    bool CompMsgDisp{};
    bool CompResult{};
    bool SUMode{};
    // File/Parameter.
    bool SaveNotChgPara{};
    bool ParaSkipSave{};
    bool FileRegist{};
    bool ParaEnt{};
    int UndoMaxSet{};
    // Key Pad/Monitoring.
    int LedDispTime{};
    int MonCB{};
    int TBValSet{};
    bool FreeUnitMon{};
    int ValMulti{}; // shown / 100
    bool CntMon{};
    int CntMonTime{};
    int CntMonSmp{};
    bool MonInvDrive{};
    bool MonAlrmDisp{};
    bool MonTripDisp{};
    bool MonTripDataDisp{};
    bool MonKeep{};
    // Master's (not all stored).
    bool MainteClear{};
    bool DispBuffer{};
    int PCellC{};
    int PBackC{};
    int ComSpMarg{};
    int ComChkTimes{};
    int WaitMsgC{};
    int CTimeC{};
    int CErrC{};

    // Command letter of a write: "W" to EEPROM, else "P".
    QString writeCommand() const { return EEPWriteEnable ? QStringLiteral("W") : QStringLiteral("P"); }

    // Fields not stored keep their values.
    void load(const IniFile& settings);
    // `maintenanceOn`: "Mainte" is left as it is while maintenance mode runs.
    void save(IniFile& settings, bool maintenanceOn) const;

    // Any field by its descriptor: flags as 0 or 1.
    int value(OptionField field) const;
    void setValue(OptionField field, int value);
};

// One field of the record: its setting in section "Options" and the caption
// the options window shows for it.
struct OptionDescriptor {
    OptionField field;
    const char* name;       // the field's own name, "UndoMaxSet"
    SettingKey setting;     // no key: kept in memory only
    const char* captionKey; // key of the caption in section "Options" of the language file; nullptr: not translated
    const char* caption;    // the English caption
    SettingMember<EnvironmentOptions> member;
    bool readBack = true;           // false: written, never read ("CheckInvTyp" is always on)
    bool keptInMaintenance = false; // not written while maintenance mode runs ("Mainte")
};

std::span<const OptionDescriptor> OptionDescriptors();
const OptionDescriptor& DescribeOption(OptionField field);
// By the field's name; nullptr when no field has it.
const OptionDescriptor* FindOption(QStringView name);
// The range of a numeric field's entry, with the texts shown at its bounds.
OptionRange OptionRangeOf(OptionField field);

} // namespace tarvel
