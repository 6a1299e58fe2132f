#pragma once

#include <QString>

namespace tarvel {

class IniFile;

// The user's preferences, stored in section "Options" of the settings file.
// Other parts read them at the moment they need them.
struct EnvironmentOptions {
    // Startup/Comm.
    bool StartLang = true;        // "CheckLang"
    bool StartInv = true;         // "CheckInv"
    bool PrinterChk = false;      // "CheckPrt"
    bool TypCapChk = true;        // "CheckInvTyp": always on
    bool EEPWriteEnable = true;   // "Eeprom"
    bool WriteNotChgPara = false; // "ChgPara1"
    bool ParaErrDisp = true;      // "ComDisp"
    bool ParaResult = true;       // "Result"
    bool CompMsgDisp = false;     // "CompDisp"
    bool CompResult = true;       // "ResultC"
    bool SUMode = false;          // "Mainte"
    // File/Parameter.
    bool SaveNotChgPara = false;  // "ChgPara2"
    bool ParaSkipSave = true;     // "SkipFile"
    bool FileRegist = true;       // "RegistFile"
    bool ParaEnt = true;          // "Entkey"
    int UndoMaxSet = 10;          // "UndoMax", 0..100
    // Key Pad/Monitoring.
    int LedDispTime = 260;        // "PanelTime1", 0..1000
    int MonCB = 0xFFFFFF;         // "MonBack"
    int TBValSet = 15;            // "MonVal", 0..100
    bool FreeUnitMon = false;     // "MonMode2"
    int ValMulti = 100;           // "MonMode2Multi", 1..20000 (shown / 100)
    bool CntMon = false;          // "MonMode3"
    int CntMonTime = 120;         // "MonMode3T", 30..1440
    int CntMonSmp = 10;           // "MonMode3Smp", 10..300
    bool MonInvDrive = false;     // "MonMode4"
    bool MonAlrmDisp = true;      // "MonMode5"
    bool MonTripDisp = true;      // "MonMode6"
    bool MonTripDataDisp = true;  // "MonMode7"
    bool MonKeep = false;         // "MonKeep"
    // Master's (not all stored).
    bool MainteClear = false;
    bool DispBuffer = false;
    int PCellC = 0xFFFFFF;        // "MCC"
    int PBackC = 0xE0FFFF;        // "MBC"
    int ComSpMarg = 50;           // "MMG", 0..100
    int ComChkTimes = 5;          // not stored, 1..100
    int WaitMsgC = 0x808080;      // "MWC"
    int CTimeC = 0x808080;        // "MTC"
    int CErrC = 0x808080;         // "MEC"

    // Command letter of a write: "W" to EEPROM, else "P".
    QString writeCommand() const { return EEPWriteEnable ? QStringLiteral("W") : QStringLiteral("P"); }

    void load(const IniFile& settings);
    // `maintenanceOn`: "Mainte" is left as it is while maintenance mode runs.
    void save(IniFile& settings, bool maintenanceOn) const;
};

// A numeric entry of the options window: its range and the texts shown at the bounds.
struct OptionRange {
    int minimum, maximum;
    const char* lowText;
    const char* highText;
    int scale = 1; // the multiplier entry is typed as value / 100
};

enum class EntryCheck { Ok, NotNumber, BelowMinimum, AboveMaximum };
struct EntryResult {
    EntryCheck check = EntryCheck::Ok;
    int value = 0;         // what the field takes
    QString shownText;     // what the entry shows afterwards
    int message() const { return check == EntryCheck::NotNumber ? 67 : check == EntryCheck::Ok ? -1 : 41; }
};
// The one validation of a numeric entry: message 67 for no number, 41 with the
// bound for a value out of range, else the value truncated.
EntryResult ValidateOptionEntry(const QString& text, const OptionRange& range);

} // namespace tarvel
