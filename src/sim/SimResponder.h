#pragma once

#include "FaultPlan.h"
#include "SimFrames.h"
#include "SimInverter.h"

namespace tarvel::sim {

// What the inverter answers to one request, without the line: the request's
// address decides whether it is for this inverter, the inverter's memory the
// value. The server adds the line's timing and faults; unit tests put it
// behind the fake port.
class SimResponder {
public:
    // `number`: the inverter number (and MODBUS-RTU station) it answers to;
    // `station1`: MODBUS-RTU station 1 as well.
    SimResponder(SimInverter& inverter, int number, bool station1);

    // The reply to a request for this inverter, or nothing (with the reason).
    QByteArray answer(const SimRequest& request, ReplyShape* shape, QString* silence);

private:
    SimInverter& m_inverter;
    int m_number;
    bool m_station1;
};

} // namespace tarvel::sim
