/*
 * Describes every field of EnvironmentOptions in one constant table: its key, kind, default and
 * bounds in section "Options", its caption, and a pointer to the member that holds it. The
 * constructor, load, save, value and setValue all walk or index this table rather than naming
 * members, so a field is added by putting one entry at the position of its OptionField value. A
 * compile-time check rejects a table whose order, member slot or kind disagrees with the enum.
 */
#include "settings/EnvironmentOptions.h"

#include "settings/IniFile.h"

#include <array>

namespace tarvel {

namespace {

using F = OptionField;
using O = EnvironmentOptions;

// Every descriptor built below stores its key in this one section.
constexpr const char* kSection = "Options";

// A flag is stored as 0 or 1 with range 0..1, so a default of true becomes 1; its member goes in
// the flag slot and the number slot stays null.
constexpr OptionDescriptor flag(F field, const char* name, const char* key, bool def, const char* captionKey,
                                const char* caption, bool O::*member)
{
    return {field, name, {kSection, key, SettingKind::Flag, def ? 1 : 0, 0, 1}, captionKey, caption, {member, nullptr}};
}

// Numeric options carry their own range and step; scale is 1 except where a stored value is shown
// divided, as ValMulti with 100, where a stored 100 shows as 1.00.
constexpr OptionDescriptor number(F field, const char* name, const char* key, int def, int minimum, int maximum,
                                  int step, const char* captionKey, const char* caption, int O::*member,
                                  int scale = 1)
{
    return {field, name, {kSection, key, SettingKind::Number, def, minimum, maximum, step, scale}, captionKey, caption,
            {nullptr, member}};
}

// A colour passes only its default, e.g. 0xFFFFFF, and no range or step of its own; it uses the
// number slot like a numeric option.
constexpr OptionDescriptor colour(F field, const char* name, const char* key, int def, const char* captionKey,
                                  const char* caption, int O::*member)
{
    return {field, name, {kSection, key, SettingKind::Colour, def}, captionKey, caption, {nullptr, member}};
}

// Load then puts the default back in place of the stored value, while save still writes the field.
constexpr OptionDescriptor writtenOnly(OptionDescriptor d)
{
    d.readBack = false;
    return d;
}

// Save leaves this key untouched while maintenance mode runs, so whatever line the settings file
// held for it stays as it was.
constexpr OptionDescriptor keptInMaintenance(OptionDescriptor d)
{
    d.keptInMaintenance = true;
    return d;
}

// In the order of the record, which is the order the keys are written in. The
// captions of the "Master's" page are not translated.
constexpr std::array<OptionDescriptor, kOptionFieldCount> kDescriptors = {{
    flag(F::StartLang, "StartLang", "CheckLang", true, "Check11", "Display last selected Language", &O::StartLang),
    flag(F::StartInv, "StartInv", "CheckInv", true, "Check12", "Display last selected Inverter", &O::StartInv),
    flag(F::PrinterChk, "PrinterChk", "CheckPrt", false, "Check13", "Check Printer Connection", &O::PrinterChk),
    writtenOnly(flag(F::TypCapChk, "TypCapChk", "CheckInvTyp", true, "Check14", "Check Inverter Type-Form",
                     &O::TypCapChk)),
    flag(F::EEPWriteEnable, "EEPWriteEnable", "Eeprom", true, "Check21", "Export to EEPROM", &O::EEPWriteEnable),
    flag(F::WriteNotChgPara, "WriteNotChgPara", "ChgPara1", false, "Check22", "Export 'Change' Parameters only",
         &O::WriteNotChgPara),
    flag(F::ParaErrDisp, "ParaErrDisp", "ComDisp", true, "Check23", "Display Communication Error", &O::ParaErrDisp),
    flag(F::ParaResult, "ParaResult", "Result", true, "Check24", "Display Communication Result", &O::ParaResult),
    flag(F::CompMsgDisp, "CompMsgDisp", "CompDisp", false, "Check25", "Display Comparison Message", &O::CompMsgDisp),
    flag(F::CompResult, "CompResult", "ResultC", true, "Check26", "Display Comparison Result", &O::CompResult),
    keptInMaintenance(flag(F::SUMode, "SUMode", "Mainte", false, "Check27", "Use Maintenance Mode", &O::SUMode)),

    flag(F::SaveNotChgPara, "SaveNotChgPara", "ChgPara2", false, "Check31", "Save 'Change' Parameters only",
         &O::SaveNotChgPara),
    flag(F::ParaSkipSave, "ParaSkipSave", "SkipFile", true, "Check32", "Save Comm./Comp. Result", &O::ParaSkipSave),
    flag(F::FileRegist, "FileRegist", "RegistFile", true, "Check33", "Regist file-type", &O::FileRegist),
    flag(F::ParaEnt, "ParaEnt", "Entkey", true, "Check41", "Move to Cell on Enter Key", &O::ParaEnt),
    number(F::UndoMaxSet, "UndoMaxSet", "UndoMax", 10, 0, 100, 1, "Label41", "Times of Undo Max.", &O::UndoMaxSet),

    number(F::LedDispTime, "LedDispTime", "PanelTime1", 260, 0, 1000, 5, "Label51", "LED Display Timer",
           &O::LedDispTime),
    colour(F::MonCB, "MonCB", "MonBack", 0xFFFFFF, "Label61", "Back Color", &O::MonCB),
    number(F::TBValSet, "TBValSet", "MonVal", 15, 0, 100, 1, "Label7", "Terminal Signal Level", &O::TBValSet),
    flag(F::FreeUnitMon, "FreeUnitMon", "MonMode2", false, "Check8", "Use Free Unit", &O::FreeUnitMon),
    // Typed and shown as value / 100: 0.01 to 200.00.
    number(F::ValMulti, "ValMulti", "MonMode2Multi", 100, 1, 20000, 10, nullptr, "free-unit multiplier",
           &O::ValMulti, 100),
    flag(F::CntMon, "CntMon", "MonMode3", false, "Check9", "Continuous Monitoring", &O::CntMon),
    number(F::CntMonTime, "CntMonTime", "MonMode3T", 120, 30, 1440, 10, "Label91", "Record Time", &O::CntMonTime),
    number(F::CntMonSmp, "CntMonSmp", "MonMode3Smp", 10, 10, 300, 5, "Label92", "Sampling Time", &O::CntMonSmp),
    flag(F::MonInvDrive, "MonInvDrive", "MonMode4", false, "CheckA", "Inverter RUN/STOP contorl", &O::MonInvDrive),
    flag(F::MonAlrmDisp, "MonAlrmDisp", "MonMode5", true, "CheckB", "Display Alarm", &O::MonAlrmDisp),
    flag(F::MonTripDisp, "MonTripDisp", "MonMode6", true, "CheckC", "Display Trip", &O::MonTripDisp),
    flag(F::MonTripDataDisp, "MonTripDataDisp", "MonMode7", true, "CheckD", "Display Datas at Trip",
         &O::MonTripDataDisp),
    flag(F::MonKeep, "MonKeep", "MonKeep", false, "CheckE", "Keep Monitor Setup", &O::MonKeep),

    flag(F::MainteClear, "MainteClear", nullptr, false, nullptr, "Maintenance mode release at \"New\".",
         &O::MainteClear),
    flag(F::DispBuffer, "DispBuffer", nullptr, false, nullptr, "Display the Buffer Table.", &O::DispBuffer),
    colour(F::PCellC, "PCellC", "MCC", 0xFFFFFF, nullptr, "Setting Value Color.", &O::PCellC),
    colour(F::PBackC, "PBackC", "MBC", 0xE0FFFF, nullptr, "Except Setting Value Color.", &O::PBackC),
    number(F::ComSpMarg, "ComSpMarg", "MMG", 50, 0, 100, 1, nullptr, "Communication Speed Margins (ms).",
           &O::ComSpMarg),
    number(F::ComChkTimes, "ComChkTimes", nullptr, 5, 1, 100, 1, nullptr, "Communication Check Times.",
           &O::ComChkTimes),
    colour(F::WaitMsgC, "WaitMsgC", "MWC", 0x808080, nullptr, "\"Waiting for Trigger\" Color.", &O::WaitMsgC),
    colour(F::CTimeC, "CTimeC", "MTC", 0x808080, nullptr, "Time Value Color on Chart.", &O::CTimeC),
    colour(F::CErrC, "CErrC", "MEC", 0x808080, nullptr, "Error Counter Color on Chart.", &O::CErrC),
}};

// Runs at compile time: each entry's field must equal its position, exactly one of the two member
// pointers must be set, and a flag member must go with a Flag setting and a number member with any
// other kind.
constexpr bool inFieldOrder()
{
    for (size_t i = 0; i < kDescriptors.size(); ++i) {
        const OptionDescriptor& d = kDescriptors[i];
        if (int(d.field) != int(i) || (d.member.flag == nullptr) == (d.member.number == nullptr)
            || d.member.isFlag() != (d.setting.kind == SettingKind::Flag))
            return false;
    }
    return true;
}
static_assert(inFieldOrder(), "one descriptor per field, in the order of OptionField, each with its member");

} // namespace

// The whole table, in record order, which is also the order save writes keys in.
std::span<const OptionDescriptor> OptionDescriptors()
{
    return kDescriptors;
}

// A plain index into the table; it finds the right entry only because the static_assert holds each
// position equal to its field value.
const OptionDescriptor& DescribeOption(OptionField field)
{
    return kDescriptors[size_t(field)];
}

// A linear, case-sensitive search by the field name, not by the settings key: "UndoMaxSet" is
// found, "UndoMax" is not.
const OptionDescriptor* FindOption(QStringView name)
{
    for (const OptionDescriptor& d : kDescriptors)
        if (name == QLatin1String(d.name))
            return &d;
    return nullptr;
}

OptionRange OptionRangeOf(OptionField field)
{
    return DescribeOption(field).setting.entryRange();
}

// Each field starts at its descriptor's default, so StartLang is 1, UndoMaxSet 10 and MonCB
// 0xFFFFFF.
EnvironmentOptions::EnvironmentOptions()
{
    for (const OptionDescriptor& d : kDescriptors)
        setValue(d.field, d.setting.defaultValue);
}

// Reads through the member pointer of the field's descriptor; setValue writes the same way.
int EnvironmentOptions::value(OptionField field) const
{
    return DescribeOption(field).member.get(*this);
}

void EnvironmentOptions::setValue(OptionField field, int value)
{
    DescribeOption(field).member.set(*this, value);
}

// Only stored settings are read; with readBack off the field is reset to its default instead of
// being read, as TypCapChk is.
void EnvironmentOptions::load(const IniFile& settings)
{
    // A hand-edited settings file must not put a field outside what its entry allows.
    for (const OptionDescriptor& d : kDescriptors) {
        if (!d.setting.isStored())
            continue;
        setValue(d.field, d.readBack ? ReadSetting(settings, d.setting) : d.setting.defaultValue);
    }
}

// Hands every descriptor to WriteSetting in table order, including those load skips; with
// maintenanceOn true the SUMode entry alone is left out.
void EnvironmentOptions::save(IniFile& settings, bool maintenanceOn) const
{
    for (const OptionDescriptor& d : kDescriptors) {
        if (d.keptInMaintenance && maintenanceOn)
            continue;
        WriteSetting(settings, d.setting, value(d.field));
    }
}

} // namespace tarvel
