#pragma once

#include "store/ParameterStore.h"

#include <QStringList>

namespace tarvel {

constexpr int kTableColumns = 8;

// The eight texts of the parameter table's header and of one parameter's row:
// title, number, name, value, lower limit, upper limit, unit, changed mark.
// The table window, the CSV export and the command line all show these.
QStringList TableHeaderTexts(const MessageList& messages);
QStringList TableRowTexts(const ParameterStore& store, int index, bool decimalComma);
QString ValueCellText(const ParameterStore& store, int index, bool decimalComma);

} // namespace tarvel
