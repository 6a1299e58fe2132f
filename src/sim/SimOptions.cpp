/*
 * Turns the simulator's command line into SimOptions and supplies the usage text. parseSimOptions
 * walks the arguments once. Each option is taken either as "--name=value" or as "--name" followed
 * by the next argument, and fills its field; numbers go through parseUnsigned with a ceiling set
 * per option. The first problem stops the walk and comes back as the result's error, with the
 * options filled only up to that point. Scalar options keep their last value, while --wave,
 * --alarm and --set add entries.
 */
#include "SimOptions.h"

#include "protocol/Frames.h"

namespace tarvel::sim {

namespace {

// Accepts decimal, or hexadecimal after a "0x" or "0X" prefix, ignoring surrounding blanks. A bare
// "0x", text that does not convert, or a value above `max` returns false and leaves *value
// untouched. Example: " 0x1F " gives 31.
bool parseUnsigned(const QString& text, quint64 max, quint64* value)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qulonglong v = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toULongLong(&ok, 16)
                                                                                : t.toULongLong(&ok, 10);
    // This ceiling check is what holds each option in range; with max at ~0, as for --seed, it can
    // never fail.
    if (!ok || v > max)
        return false;
    *value = v;
    return true;
}

} // namespace

// One fixed text, not built from the parser's branches, so the two must be kept in step by hand.
QString simUsage()
{
    return QStringLiteral(
        "Usage: tarvel-sim [options]\n"
        "A virtual inverter on a pseudo-terminal. The first line on standard output is the\n"
        "path of the serial device to open.\n"
        "\n"
        "Model:\n"
        "  --data-dir DIR          folder holding \"dat\" (default: beside the program)\n"
        "  --type NAME             inverter type (default: the catalogue's first)\n"
        "  --cpu NAME              CPU version (default: the type's first)\n"
        "  --capacity NAME         capacity (default: the first capacity file)\n"
        "  --language NAME         language of the definition file (default: English)\n"
        "  --state FILE            keep values written with \"W\" across restarts\n"
        "  --type-code N           FB07    --cpu-number N      FE08\n"
        "  --capacity-code N       FB05 (and FB58)\n"
        "  --rating-variant N      FB72    --status N          FD01\n"
        "  --set COMNO=VALUE,...   preset registers (also the numbers above)\n"
        "Live monitor values (raw register units, time in seconds since the start):\n"
        "  --wave COMNO=KIND,...   const,V | ramp,FROM,TO,PERIOD | sine,CENTRE,AMPLITUDE,PERIOD |\n"
        "                          square,LOW,HIGH,PERIOD | noise,CENTRE,AMPLITUDE,SEED |\n"
        "                          bits,MASK,PERIOD (repeat the option for more numbers)\n"
        "  --waves FILE            one COMNO=KIND,... per line (# starts a comment)\n"
        "  --alarm N               the alarm word FC91\n"
        "  --trip-at SECONDS       trip then (SIGUSR1 trips at once)\n"
        "  --trip-code N           the code a trip reports in FC90 and FE10 (default: 16)\n"
        "Line:\n"
        "  --protocol maker|modbus|both (default: both)\n"
        "  --baud N                1200..115200 (default: 19200)\n"
        "  --parity none|even|odd  (default: even)\n"
        "  --data-bits 7|8  --stop-bits 1|2   (default: 8 and 1)\n"
        "  --number N              inverter number 0..63 (default: 0)\n"
        "  --modbus-station-1      also answer MODBUS-RTU station 1\n"
        "  --link PATH             symbolic link to the pseudo-terminal\n"
        "  --device PATH           serve this serial device instead of a pseudo-terminal\n"
        "Timing and faults:\n"
        "  --delay-ms N            response delay (default: 0)\n"
        "  --timeout-ms N          the requester's time-out a late reply misses (default: 200)\n"
        "  --fault KIND=RATE,...   no-reply, truncated, checksum, garbage, exception, late,\n"
        "                          station, comno; rates 0..1 adding up to at most 1\n"
        "  --seed N                seed of the fault draws (default: 1)\n"
        "  --trace                 hex trace of every frame on standard error\n"
        "  --help\n"
        "\n"
        "Besides the model's parameters it answers 0000, FB91, FA86, FA10, FA11, the\n"
        "identification numbers, FD01 (bit 0x0400 while running) and FC10 (the panel's\n"
        "display). A trip sets FC90, shifts FE10..FE13, keeps FE14, stops the motor and\n"
        "sets FD01 bit 0x0001; a tripped inverter does not start.\n"
        "Any other number gets no reply in the maker's protocol and exception 2\n"
        "in MODBUS-RTU. \"W\" writes, and every MODBUS-RTU write, of a parameter are kept.\n"
        "Stop it with SIGINT or SIGTERM.\n");
}

SimOptionsResult parseSimOptions(const QStringList& arguments)
{
    // The result goes back as soon as error is set, so callers must check ok() before trusting
    // options.
    SimOptionsResult result;
    SimOptions& o = result.options;
    QString& error = result.error;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        QString value;
        bool hasValue = false;
        // Only a "--" option is split, at its first "=": "--set=FD00=5" gives name "--set" and
        // value "FD00=5", while "-h=x" stays whole and ends in the unknown-option branch.
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        if (name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        // For switches: a switch never consumes the next argument, so an inline value is an error.
        auto flag = [&]() {
            if (hasValue)
                error = QStringLiteral("Option %1 takes no value").arg(name);
            return !hasValue;
        };
        // Takes the inline value if there is one; otherwise it consumes the following argument by
        // advancing i, so the loop skips it. The next argument is taken even if it starts with
        // "--": "--type --cpu" sets type to "--cpu". A missing argument at the end is an error.
        auto needValue = [&]() {
            if (hasValue)
                return true;
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("Option %1 needs a value").arg(name);
                return false;
            }
            value = arguments.at(++i);
            return true;
        };
        // Value and range check in one step; the message names the ceiling, so "--number 64"
        // reports "a number from 0 to 63".
        auto number = [&](quint64 max, quint64* out) {
            if (!needValue())
                return false;
            if (!parseUnsigned(value, max, out)) {
                error = QStringLiteral("Option %1 needs a number from 0 to %2, not \"%3\"").arg(name).arg(max).arg(value);
                return false;
            }
            return true;
        };
        // For the identification overrides: any 16-bit value, stored in the optional so that an
        // absent option stays distinct from 0.
        auto optionalWord = [&](std::optional<quint32>* out) {
            quint64 v;
            if (!number(0xFFFF, &v))
                return false;
            *out = quint32(v);
            return true;
        };
        quint64 v = 0;

        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            if (flag())
                o.help = true;
        } else if (name == QLatin1String("--data-dir")) {
            if (needValue())
                o.dataDir = value;
        } else if (name == QLatin1String("--type")) {
            if (needValue())
                o.type = value;
        } else if (name == QLatin1String("--cpu")) {
            if (needValue())
                o.cpu = value;
        } else if (name == QLatin1String("--capacity")) {
            if (needValue())
                o.capacity = value;
        } else if (name == QLatin1String("--language")) {
            if (needValue())
                o.language = value;
        } else if (name == QLatin1String("--state")) {
            if (needValue())
                o.stateFile = value;
        } else if (name == QLatin1String("--protocol")) {
            if (needValue()) {
                // Case-insensitive. No word clears both booleans, so at least one protocol is
                // always on.
                const QString p = value.toLower();
                if (p == QLatin1String("maker")) {
                    o.maker = true;
                    o.modbus = false;
                } else if (p == QLatin1String("modbus")) {
                    o.maker = false;
                    o.modbus = true;
                } else if (p == QLatin1String("both")) {
                    o.maker = o.modbus = true;
                } else {
                    error = QStringLiteral("Option --protocol takes maker, modbus or both, not \"%1\"").arg(value);
                }
            }
        } else if (name == QLatin1String("--baud")) {
            // The 115200 ceiling only bounds parsing; the list then admits just the standard
            // rates, so "--baud 14400" parses but is rejected.
            if (number(115200, &v)) {
                static const QList<int> rates = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
                if (!rates.contains(int(v)))
                    error = QStringLiteral("Unsupported baud rate %1").arg(v);
                o.line.baudRate = int(v);
            }
        } else if (name == QLatin1String("--parity")) {
            if (needValue()) {
                const QString p = value.toLower();
                // Also takes the short forms "non", "n", "e" and "o", in any case.
                if (p == QLatin1String("none") || p == QLatin1String("non") || p == QLatin1String("n"))
                    o.line.parity = Parity::None;
                else if (p == QLatin1String("even") || p == QLatin1String("e"))
                    o.line.parity = Parity::Even;
                else if (p == QLatin1String("odd") || p == QLatin1String("o"))
                    o.line.parity = Parity::Odd;
                else
                    error = QStringLiteral("Option --parity takes none, even or odd, not \"%1\"").arg(value);
            }
        } else if (name == QLatin1String("--data-bits")) {
            // Parsed up to 8 first, so "9" gets the range message and "6" the 7-or-8 message.
            if (number(8, &v)) {
                if (v != 7 && v != 8)
                    error = QStringLiteral("Option --data-bits takes 7 or 8");
                o.line.dataBits = int(v);
            }
        } else if (name == QLatin1String("--stop-bits")) {
            if (number(2, &v)) {
                if (v != 1 && v != 2)
                    error = QStringLiteral("Option --stop-bits takes 1 or 2");
                o.line.stopBits = int(v);
            }
        } else if (name == QLatin1String("--number")) {
            // The same number serves as the maker's address and the MODBUS-RTU station;
            // SimResponder compares both against it.
            if (number(63, &v))
                o.number = int(v);
        } else if (name == QLatin1String("--modbus-station-1")) {
            if (flag())
                o.station1 = true;
        } else if (name == QLatin1String("--link")) {
            if (needValue())
                o.link = value;
        } else if (name == QLatin1String("--device")) {
            if (needValue())
                o.device = value;
        } else if (name == QLatin1String("--delay-ms")) {
            // Capped at 60000 ms; 0 adds no delay beyond the wire timing.
            if (number(60000, &v))
                o.delayMs = int(v);
        } else if (name == QLatin1String("--timeout-ms")) {
            // Same 60 s ceiling, but a time-out of 0 is refused.
            if (number(60000, &v)) {
                if (v == 0)
                    error = QStringLiteral("Option --timeout-ms needs a time-out above 0");
                o.timeoutMs = int(v);
            }
        } else if (name == QLatin1String("--fault")) {
            // parseFaultList writes into the same error string, so a bad list ends the walk at the
            // check below.
            if (needValue())
                parseFaultList(value, &o.faults, &error);
        } else if (name == QLatin1String("--seed")) {
            // Any 64-bit value is accepted.
            if (number(~quint64(0), &v))
                o.seed = v;
        } else if (name == QLatin1String("--trace")) {
            if (flag())
                o.trace = true;
        } else if (name == QLatin1String("--type-code")) {
            // The return value is not needed: a failure has already set error, and the check after
            // the chain acts on it.
            optionalWord(&o.typeCode);
        } else if (name == QLatin1String("--cpu-number")) {
            optionalWord(&o.cpuNumber);
        } else if (name == QLatin1String("--capacity-code")) {
            optionalWord(&o.capacityCode);
        } else if (name == QLatin1String("--rating-variant")) {
            optionalWord(&o.ratingVariant);
        } else if (name == QLatin1String("--status")) {
            optionalWord(&o.status);
        } else if (name == QLatin1String("--wave")) {
            // Kept as raw text, one entry per --wave; the COMNO=KIND,... form is not checked here.
            if (needValue())
                o.waves << value;
        } else if (name == QLatin1String("--waves")) {
            if (needValue())
                o.waveFile = value;
        } else if (name == QLatin1String("--alarm")) {
            // Becomes a constant wave on FC91, in command-line order with the --wave entries:
            // "--alarm 0x0004" adds "FC91=const,4".
            if (number(0xFFFF, &v))
                o.waves << QStringLiteral("FC91=const,%1").arg(v);
        } else if (name == QLatin1String("--trip-at")) {
            if (needValue()) {
                bool ok = false;
                const double t = value.toDouble(&ok);
                // !(t >= 0) also refuses NaN, because NaN fails every comparison.
                if (!ok || !(t >= 0))
                    error = QStringLiteral("Option --trip-at needs seconds from 0 on, not \"%1\"").arg(value);
                o.tripAtSeconds = t;
            }
        } else if (name == QLatin1String("--trip-code")) {
            if (number(0xFFFF, &v))
                o.tripCode = quint32(v);
        } else if (name == QLatin1String("--set")) {
            if (needValue()) {
                // Empty items between commas are skipped. Each item is COMNO=VALUE, with the value
                // up to 32 bits: "FD00=0x10,FB07=3" presets FD00 to 16 and FB07 to 3. A later pair
                // for the same number replaces an earlier one.
                for (const QString& item : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    const qsizetype at = item.indexOf(QLatin1Char('='));
                    const std::optional<quint16> comNo = at < 0 ? std::nullopt : ParseComNo(item.left(at).trimmed());
                    quint64 raw = 0;
                    // An item without "=" has no communication number and lands here too. The
                    // first bad item stops the loop; items before it stay inserted.
                    if (!comNo || !parseUnsigned(item.mid(at + 1), 0xFFFFFFFFull, &raw)) {
                        error = QStringLiteral("Option --set takes COMNO=VALUE pairs (four hexadecimal digits, "
                                               "a number), not \"%1\"")
                                    .arg(item);
                        break;
                    }
                    o.presets.insert(*comNo, quint32(raw));
                }
            }
        } else {
            // Reports the argument as typed, including any "=value" part.
            error = QStringLiteral("Unknown option \"%1\"").arg(arguments.at(i));
        }
        // The first error wins: nothing after the offending argument is parsed.
        if (!error.isEmpty())
            return result;
    }
    // Checked only after the whole line, since either option may come first.
    if (!o.link.isEmpty() && !o.device.isEmpty())
        error = QStringLiteral("Options --link and --device exclude each other");
    return result;
}

} // namespace tarvel::sim
