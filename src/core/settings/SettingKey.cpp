/*
 * Ties a SettingKey description to the settings file and to its numeric entry. The stored integer
 * is read and written only when the key has a name, and a value that is read is bounded by the
 * setting's kind. The range bounds are shown in the unit the entry is typed in.
 */
#include "settings/SettingKey.h"

#include "settings/IniFile.h"

namespace tarvel {

namespace {

QString shownBound(int value, int scale)
{
    if (scale == 1)
        return QString::number(value);
    int decimals = 0;
    // There is one decimal for each factor of ten in scale: scale 100 gives 2 decimals, so a bound
    // of 250 shows "2.50".
    for (int s = scale; s > 1; s /= 10)
        ++decimals;
    return QString::number(double(value) / scale, 'f', decimals);
}

} // namespace

OptionRange SettingKey::entryRange() const
{
    return {minimum, maximum, shownBound(minimum, scale), shownBound(maximum, scale), scale};
}

int ReadSetting(const IniFile& ini, const SettingKey& key)
{
    return ReadSetting(ini, key, key.defaultValue);
}

int ReadSetting(const IniFile& ini, const SettingKey& key, int defaultValue)
{
    if (!key.isStored())
        return defaultValue;
    const int stored = ini.readInteger(QLatin1String(key.section), QLatin1String(key.key), defaultValue);
    return key.bounded(stored, defaultValue);
}

void WriteSetting(IniFile& ini, const SettingKey& key, int value)
{
    if (key.isStored())
        ini.writeInteger(QLatin1String(key.section), QLatin1String(key.key), value);
}

} // namespace tarvel
