#pragma once

#include "link/SerialPort.h"
#include "FaultPlan.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvel::sim {

struct SimOptions {
    QString dataDir;  // folder with "dat" (and "lng"); empty: beside the executable
    QString type, cpu, capacity;  // empty: the catalogue's first entry
    QString language = QStringLiteral("English");

    bool maker = true;
    bool modbus = true;
    LineSettings line{19200, 8, Parity::Even, 1};
    int number = 0;            // inverter number: maker's address byte, MODBUS-RTU station
    bool station1 = false;     // also answer MODBUS-RTU station 1 (libmodbus' default)

    QString link;              // symbolic link to the pty slave
    QString device;            // serve this device instead of a new pty
    int delayMs = 0;           // response delay after the request's last byte
    int timeoutMs = 200;       // the requester's time-out a late reply must miss
    QList<FaultRate> faults;
    quint64 seed = 1;
    bool trace = false;
    QString stateFile;         // "W" writes survive restarts here

    // Identification overrides and preset registers.
    std::optional<quint32> typeCode, cpuNumber, capacityCode, ratingVariant, status;
    QMap<quint16, quint32> presets;

    // Live monitor values: waveform pairs ("FD00=sine,5000,2000,10"), a file
    // of them, and the trip.
    QStringList waves;
    QString waveFile;
    std::optional<double> tripAtSeconds;
    quint32 tripCode = 16;

    bool help = false;
};

struct SimOptionsResult {
    SimOptions options;
    QString error;  // empty when the command line was good
    bool ok() const { return error.isEmpty(); }
};

SimOptionsResult parseSimOptions(const QStringList& arguments);  // without the program name
QString simUsage();

} // namespace tarvel::sim
