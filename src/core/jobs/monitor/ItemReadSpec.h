#pragma once

#include "protocol/Frames.h"

#include <QString>

namespace tarvel {

class CommLink;
class ParameterStore;
struct MonitorItemKey;

// How one monitored quantity is read and scaled: slots 0..9 are the
// channels, 10 the alarm word, 11 the trip code.
struct ItemReadSpec {
    QString comNo;        // the item key's first four characters
    int row = -1;         // parameter index; -1 when the model lacks the number
    int width = 2;        // "Byte": 4 is a 32-bit value, anything else 16-bit
    qint64 lowerLimit = 0;// "Low": negative means the value is signed
    double scale = 1;     // "Mul": reading / scale = value in the item's unit
    QString mulText;      // "Mul" as written; it decides the shown decimals
    QString bitNumber;    // empty for a value item

    bool isBitItem() const { return !bitNumber.isEmpty(); }
    bool isLong() const { return width == 4; }
    bool isSigned() const { return lowerLimit < 0; }
};

constexpr int kAlarmSlot = 10;
constexpr int kTripSlot = 11;
constexpr int kReadSlots = 12;

// The read description of an item from its parameter row.
ItemReadSpec MakeItemReadSpec(const ParameterStore& store, const MonitorItemKey& key);

// The decimal text of a reply by width and sign: 32-bit signed or unsigned,
// or the low 16 bits signed or unsigned.
QString ReadingText(quint32 reply, bool longValue, bool isSigned);

struct ChannelReading {
    QString text = QStringLiteral("0"); // "0" when the read failed
    FrameError error = FrameError::None;
    bool ok() const { return error == FrameError::None; }
};

// One "R" exchange for the slot's parameter.
ChannelReading ReadChannelText(CommLink& link, const ItemReadSpec& slot);

} // namespace tarvel
