/*
 * Keeps the simulated panel's run state and frequency command, and applies key codes to them. It
 * also renders the frequency being shown as seven-segment bytes for the display register. key()
 * changes state only in panel mode 1, and display() reads that state back through
 * frequencyPattern.
 */
#include "SimPanel.h"

#include <algorithm>

namespace tarvel::sim {

namespace {

// Segment patterns indexed by decimal digit 0 to 9.
constexpr quint8 kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
// ORed onto a digit's pattern to light the point after that digit.
constexpr quint8 kPoint = 0x80;

} // namespace

void SimPanel::setCommandCentiHz(int centiHz)
{
    m_command = std::clamp(centiHz, 0, kMaxCentiHz);
}

bool SimPanel::key(quint32 code)
{
    // The release codes are refused before the bit test because their low bytes carry the Up and
    // Down bits: 260 & 0xFF is 4.
    if (m_panelMode != 1 || code == kUpReleased || code == kDownReleased)
        return false;
    // Every bit in one code acts, in the order below, so Run and Stop together leave the motor
    // stopped.
    const quint32 keys = code & 0xFF;
    const int before = m_command;
    if (keys & Run)
        m_running = true;
    if (keys & Stop)
        m_running = false;
    if (keys & Up)
        setCommandCentiHz(m_command + kStepCentiHz);
    if (keys & Down)
        setCommandCentiHz(m_command - kStepCentiHz);
    if (keys & Mon)
        m_showCommand = !m_showCommand;
    return m_command != before;
}

std::array<quint8, 4> SimPanel::frequencyPattern(int centiHz)
{
    centiHz = std::clamp(centiHz, 0, kMaxCentiHz);
    std::array<quint8, 4> p{};
    // Examples: 5000 gives "50.00"; 999 gives a blank, then "9.99"; 12345 gives "123.4", dropping
    // the last centihertz digit.
    if (centiHz >= 10000) {
        const int deci = centiHz / 10;  // ddd.d
        p[0] = kDigits[deci / 1000 % 10];
        p[1] = kDigits[deci / 100 % 10];
        p[2] = quint8(kDigits[deci / 10 % 10] | kPoint);
        p[3] = kDigits[deci % 10];
    } else {
        p[0] = centiHz >= 1000 ? kDigits[centiHz / 1000] : 0x00;
        p[1] = quint8(kDigits[centiHz / 100 % 10] | kPoint);
        p[2] = kDigits[centiHz / 10 % 10];
        p[3] = kDigits[centiHz % 10];
    }
    return p;
}

DisplayData SimPanel::display() const
{
    const std::array<quint8, 4> text = frequencyPattern(m_showCommand ? m_command : outputCentiHz());
    quint8 lamps = 0;
    if (m_running)
        lamps |= FRUN;
    if (!m_showCommand)
        lamps |= FMON;
    if (m_panelMode == 1)
        lamps |= FPC;
    DisplayData d;
    // The key pad shows D2 D1 D4 D3 (phase A) and D6 D5 D8 D7 (phase B); both
    // phases carry the same text here.
    for (int phase = 0; phase < 2; ++phase) {
        const int base = phase * 4;
        // Reading order 0 1 2 3 goes out as 1 0 3 2 to match that digit order.
        d.display[size_t(base + 0)] = text[1];
        d.display[size_t(base + 1)] = text[0];
        d.display[size_t(base + 2)] = text[3];
        d.display[size_t(base + 3)] = text[2];
    }
    d.status = {lamps, lamps};
    return d;
}

} // namespace tarvel::sim
