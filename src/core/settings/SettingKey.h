#pragma once

#include "settings/NumericEntry.h"

namespace tarvel {

class IniFile;

enum class SettingKind {
    Flag,   // 0 or 1
    Number, // a stored value outside [minimum, maximum] is pulled to the nearer bound
    Choice, // a list position; a stored one outside [minimum, maximum] falls back to the default
    Colour, // blue x 65536 + green x 256 + red, taken as stored
};

// One setting as the settings file keeps it: where, its default and the values
// it may take. Loading, saving, the entries' validation and the dialogs all
// read this one description.
struct SettingKey {
    const char* section = nullptr;
    const char* key = nullptr; // nullptr: the setting lives in memory only
    SettingKind kind = SettingKind::Number;
    int defaultValue = 0;
    int minimum = 0;
    int maximum = 0;
    int step = 1;  // how far the arrows of its entry move it
    int scale = 1; // its entry is typed as value / scale

    constexpr bool isStored() const { return key != nullptr; }
    constexpr bool hasRange() const { return kind == SettingKind::Number || kind == SettingKind::Choice; }
    constexpr bool allows(int value) const { return !hasRange() || (value >= minimum && value <= maximum); }

    // `value` as the setting may hold it; `fallback` replaces a Choice out of its list.
    constexpr int bounded(int value, int fallback) const
    {
        switch (kind) {
        case SettingKind::Flag:
            return value != 0 ? 1 : 0;
        case SettingKind::Number:
            return value < minimum ? minimum : value > maximum ? maximum : value;
        case SettingKind::Choice:
            return value >= minimum && value <= maximum ? value : fallback;
        case SettingKind::Colour:
            break;
        }
        return value;
    }
    constexpr int bounded(int value) const { return bounded(value, defaultValue); }

    // The range of its numeric entry; the bounds are shown as typed (1 of a
    // value typed / 100 shows "0.01").
    OptionRange entryRange() const;
};

// The field of a record that holds a setting: a flag, or an integer of any other kind.
template <class Record>
struct SettingMember {
    bool Record::*flag = nullptr;
    int Record::*number = nullptr;

    constexpr bool isFlag() const { return flag != nullptr; }
    int get(const Record& record) const { return flag ? (record.*flag ? 1 : 0) : record.*number; }
    void set(Record& record, int value) const
    {
        if (flag)
            record.*flag = value != 0;
        else
            record.*number = value;
    }
};

// The stored value as the setting may hold it; a missing key gives the default.
int ReadSetting(const IniFile& ini, const SettingKey& key);
// The same with a default of the reader's own, which also replaces a Choice out of its list.
int ReadSetting(const IniFile& ini, const SettingKey& key, int defaultValue);
void WriteSetting(IniFile& ini, const SettingKey& key, int value);

} // namespace tarvel
