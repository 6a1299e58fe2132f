#pragma once

#include <QStringList>

namespace tarvel {

// The serial devices of this machine that are really there: /dev/ttyS*,
// /dev/ttyUSB* and /dev/ttyACM* with a device behind them (a ttyS* whose
// UART type is unknown is only a placeholder). Ordered by kind in that order,
// then by number, so that the same machine always gives the same list.
// The roots are parameters so that tests can use a fake tree.
QStringList availableSerialDevices(const QString& sysRoot = QStringLiteral("/sys"),
                                   const QString& devRoot = QStringLiteral("/dev"));

} // namespace tarvel
