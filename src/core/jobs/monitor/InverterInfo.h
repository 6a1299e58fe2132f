#pragma once

#include <QString>

namespace tarvel {

class Catalog;
class CommLink;
class Workspace;
struct MonitorCatalog;
struct TransferResult;

// The inverter information report: section "InverterInfo" of the language
// file names its lines (a label and a communication number each; a key
// beginning "cr" makes an empty line), entries 0 and 1 are the headings of
// the information and the trip report.
//
// Reads nothing when the section is empty (message 8, false). Otherwise
// unlocks the inverter ("762" to "FB91"), then reads every line's value.
bool ReadInverterInfo(Workspace& ws, CommLink& link, const Catalog& catalog, const MonitorCatalog& items,
                      TransferResult& result);

// Turns the report into the trip report: the trip heading, an empty line and
// the value of every monitor item ("ON"/"OFF" for a bit item).
void ReadTripSnapshot(Workspace& ws, CommLink& link, const MonitorCatalog& items, TransferResult& result);

// The main window's "Inverter Info." command: the link check (message 3 when
// it fails, false), then the report with transfer mode 3.
bool InverterInfoCommand(Workspace& ws, CommLink& link, const Catalog& catalog, const MonitorCatalog& items,
                         TransferResult& result);

} // namespace tarvel
