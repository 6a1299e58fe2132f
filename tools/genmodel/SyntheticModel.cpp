/*
 * Builds a fixed synthetic inverter model in memory and renders it as the bytes of its data files.
 * The constructor fills the capacity table, then buildNormal appends 1880 generated parameters and
 * buildMaintenance appends 120 F-range ones, so m_params ends with exactly kParameterCount lines
 * in that order. buildNormal also records the position-11 parameters of the first five blocks in
 * m_capacityParams, which capacityDefaults later turns into per-capacity values. dataFiles then
 * calls the per-file renderers, which only read the finished lists and pass their lines through
 * toCrLfBytes.
 */
#include "SyntheticModel.h"

#include <array>

namespace tarvel::genmodel {

namespace {

// A display pattern paired with its scale, e.g. "#.##" with "100", copied as text into tMul and
// mul.
struct DisplayFormat {
    const char* tMul;
    const char* mul;
};

// Every recognised code, plus one the table does not know (shown without decimals).
constexpr std::array<DisplayFormat, 11> kFormats{{
    {"#", "1"}, {"#.#", "10"}, {"#.##", "100"}, {"#.###", "1000"}, {"#.x", "10"}, {"#.xx", "100"},
    {"#.xxx", "1000"}, {"#.#x", "100"}, {"#.#xx", "1000"}, {"#.##x", "1000"}, {"#.####", "1"},
}};

// Nine units picked by index modulo 9; the last, empty entry gives parameters with no unit.
constexpr std::array<const char*, 9> kUnits{"Hz", "s", "%", "A", "V", "kW", "min-1", "ms", ""};

// Four uppercase hex digits, zero-padded: 300 gives "012C", 0xFE10 gives "FE10".
QString hex4(int value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

QString num(qint64 value)
{
    return QString::number(value);
}

// Base for the maintenance lines: range 0 to 65535 and flag 1, with every other field left at the
// ParamLine defaults (2 bytes, EEP, "#" with scale 1).
ParamLine statusWord(const QString& comNo, const QString& name, const QString& title)
{
    ParamLine p;
    p.comNo = comNo;
    p.name = name;
    p.title = title;
    p.high = QStringLiteral("65535");
    p.flag = QStringLiteral("1");
    return p;
}

// Starts from a status word with no title and then sets unit and scale.
ParamLine monitorValue(const QString& comNo, const QString& name, const QString& unit, int mul, bool isSigned)
{
    ParamLine p = statusWord(comNo, name, QString());
    p.unit = unit;
    p.mul = num(mul);
    // Only scales 100 and 10 get decimals here; 100 gives "#.##", 10 gives "#.#", anything else
    // "#".
    p.tMul = mul == 100 ? QStringLiteral("#.##") : mul == 10 ? QStringLiteral("#.#") : QStringLiteral("#");
    // Signed values replace the 0 to 65535 range with -32768 to 32767.
    if (isSigned) {
        p.sign = QStringLiteral("1");
        p.low = QStringLiteral("-32768");
        p.high = QStringLiteral("32767");
    }
    return p;
}

} // namespace

// Every line, the last included, ends in CR LF; an empty list gives an empty array. All text built
// in this file is ASCII, since checkOptions keeps type and CPU printable ASCII, so the Latin-1
// bytes are also valid Windows-1252.
QByteArray toCrLfBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}

// Checks the type first, so only the first problem found is reported.
QString SyntheticModel::checkOptions(const SyntheticModelOptions& options)
{
    // The names become folder names, file names and INI section names; a "-" in the
    // type would also be taken for the start of a capacity name.
    auto bad = [](const QString& text) {
        // Rejects empty text, text over 32 characters and leading or trailing blanks.
        if (text.isEmpty() || text.size() > 32 || text.trimmed() != text)
            return true;
        for (QChar c : text) {
            const ushort u = c.unicode();
            // Only 0x21 to 0x7E pass, so blanks, control and non-ASCII characters fail; "SYN-2K"
            // fails on the "-", "1.00" passes.
            if (u < 0x21 || u > 0x7E || QStringLiteral("/\\:*?\"<>|[]=;,-").contains(c))
                return true;
        }
        return false;
    };
    if (bad(options.type))
        return QStringLiteral("type name must be 1 to 32 printable ASCII characters without blanks or any of / \\ : * ? \" < > | [ ] = ; , -");
    if (bad(options.cpu))
        return QStringLiteral("CPU version must be 1 to 32 printable ASCII characters without blanks or any of / \\ : * ? \" < > | [ ] = ; , -");
    // Type code must fit one byte, the CPU number two bytes.
    if (options.typeCode < 0 || options.typeCode > 255)
        return QStringLiteral("type code must be 0 to 255");
    if (options.cpuNumber < 0 || options.cpuNumber > 65535)
        return QStringLiteral("CPU number must be 0 to 65535");
    return QString();
}

// Options are not checked here; callers are expected to run checkOptions first.
SyntheticModel::SyntheticModel(SyntheticModelOptions options)
    : m_options(std::move(options))
{
    // Name, code, rated current in 0.1 A and rated voltage; the first entry also supplies the
    // maintenance defaults.
    m_capacities = {
        {QStringLiteral("-K75-2"), 1, 48, 200},
        {QStringLiteral("-2K2-4"), 2, 55, 400},
        {QStringLiteral("-7K5-4"), 3, 170, 400},
    };
    // 2000 - 120 = 1880 normal parameters, numbered 0000 to 0757 in hex.
    buildNormal(kParameterCount - kMaintenanceCount);
    buildMaintenance();
}

// The communication number is the hex of the running index, so hex4(block * 100) is exactly the
// comNo of the block's position 0 and can stand in a limit or default field as a reference.
void SyntheticModel::buildNormal(int count)
{
    // Blocks of 100: positions 0 and 1 of a block are the limit and default sources
    // the rest of the block refers to, so every reference points backwards and no
    // chain can close on itself.
    for (int i = 0; i < count; ++i) {
        // i = 305 gives block 3 and position 5.
        const int block = i / 100;
        const int pos = i % 100;
        // For block 3, upper is hex4(300) = "012C" and lower hex4(301) = "012D".
        const QString upper = hex4(block * 100);
        const QString lower = hex4(block * 100 + 1);
        // Formats cycle through all 11 entries, so every pattern recurs every 11 parameters.
        const DisplayFormat& fmt = kFormats[size_t(i) % kFormats.size()];

        ParamLine p;
        // i = 305 gives comNo "0131", name "Synthetic parameter 0306" and title "P131".
        p.comNo = hex4(i);
        p.name = QStringLiteral("Synthetic parameter %1").arg(i + 1, 4, 10, QLatin1Char('0'));
        p.title = QLatin1Char('P') + p.comNo.mid(1);
        p.unit = QLatin1String(kUnits[size_t(i) % kUnits.size()]);
        p.tMul = QLatin1String(fmt.tMul);
        p.mul = QLatin1String(fmt.mul);
        p.high = QStringLiteral("9999");
        // The generic default stays below the generic high of 9999: i = 300 gives 11100 % 10000 =
        // 1100.
        p.defaultValue = num((i * 37) % 10000);

        // Positions 0 to 20 apart from 19 get special shapes; every other position keeps the
        // generic values above.
        switch (pos) {
        case 0:
            p.high = QStringLiteral("60000");
            p.defaultValue = QStringLiteral("50000");
            break;
        case 1:
            p.high = QStringLiteral("1000");
            p.defaultValue = QStringLiteral("100");
            break;
        // 4000000000 is above the signed 32-bit range, so only a 4-byte unsigned field holds it.
        case 2:
            p.byteWidth = QStringLiteral("4");
            p.high = QStringLiteral("4000000000");
            p.defaultValue = QStringLiteral("123456789");
            break;
        case 3:
            p.byteWidth = QStringLiteral("4");
            p.sign = QStringLiteral("1");
            p.low = QStringLiteral("-2000000000");
            p.high = QStringLiteral("2000000000");
            p.defaultValue = QStringLiteral("-12345");
            break;
        // A signed value that fits two bytes.
        case 4:
            p.sign = QStringLiteral("1");
            p.low = QStringLiteral("-30000");
            p.high = QStringLiteral("30000");
            p.defaultValue = QStringLiteral("-100");
            break;
        // hIndex 1 puts a comNo in high: this parameter's upper limit names position 0 of its
        // block.
        case 5:
            p.hIndex = QStringLiteral("1");
            p.high = upper;
            p.defaultValue = QStringLiteral("1000");
            break;
        // The lower limit names position 1 of the block, in the same way.
        case 6:
            p.lIndex = QStringLiteral("1");
            p.low = lower;
            p.high = QStringLiteral("60000");
            p.defaultValue = QStringLiteral("1000");
            break;
        case 7:
            p.sign = QStringLiteral("1");
            p.lIndex = QStringLiteral("-1");
            p.low = lower;
            p.high = QStringLiteral("1000");
            p.defaultValue = QStringLiteral("0");
            break;
        // The default names position 1; in block 0 that is "0001".
        case 8:
            p.dIndex = QStringLiteral("1");
            p.defaultValue = lower;
            p.high = QStringLiteral("1000");
            break;
        // The default names position 8, which itself names position 1, so resolving it takes two
        // steps.
        case 9:
            p.dIndex = QStringLiteral("1");
            p.defaultValue = hex4(block * 100 + 8);
            p.high = QStringLiteral("1000");
            break;
        // Names position 11 of block (block % 5): block 7 gives 2 * 100 + 11 = 211, i.e. "00D3".
        case 10:
            p.dIndex = QStringLiteral("1");
            p.defaultValue = hex4((block % 5) * 100 + 11);
            p.high = QStringLiteral("10000");
            break;
        case 11:
            p.high = QStringLiteral("10000");
            p.defaultValue = QStringLiteral("1000");
            // Only blocks 0 to 4 count, so five parameters get per-capacity defaults: 000B, 006F,
            // 00D3, 0137 and 019B.
            if (block < 5)
                m_capacityParams.append(p.comNo);
            break;
        case 12:
            p.memory = QStringLiteral("RAM");
            break;
        case 13:
            p.flag = QStringLiteral("1");
            break;
        // The line is written with 16 fields; see withQuickField in ParamLine.
        case 14:
            p.withQuickField = false;
            break;
        // Clearing these writes nothing between their commas, exercising empty optional fields.
        case 15:
            p.tMul.clear();
            p.mul.clear();
            p.memory.clear();
            break;
        // A 4-byte value whose upper limit still names the 2-byte position 0 of the block.
        case 16:
            p.byteWidth = QStringLiteral("4");
            p.hIndex = QStringLiteral("1");
            p.high = upper;
            p.defaultValue = QStringLiteral("20000");
            break;
        case 17:
            p.hIndex = QStringLiteral("1");
            p.high = upper;
            p.lIndex = QStringLiteral("1");
            p.low = lower;
            p.defaultValue = QStringLiteral("500");
            break;
        // The lower limit names position 2, the 4-byte unsigned parameter of the block.
        case 18:
            p.byteWidth = QStringLiteral("4");
            p.sign = QStringLiteral("1");
            p.lIndex = QStringLiteral("-1");
            p.low = hex4(block * 100 + 2);
            p.high = QStringLiteral("2000000000");
            p.defaultValue = QStringLiteral("-5000");
            break;
        // Blocks 0 to 18 all reach position 20, so 19 parameters are marked quick.
        case 20:
            p.quick = QStringLiteral("1");
            break;
        default:
            break;
        }
        // Written to 0 by an import from an older CPU of some series.
        if (p.comNo == QLatin1String("0630")) {
            // 0x0630 is index 1584, position 84 of block 15, a default position, so only the
            // generic limit and default are replaced.
            p.high = QStringLiteral("2");
            p.defaultValue = QStringLiteral("1");
        }
        m_params.append(p);
    }
}

// Appends 29 fixed status, monitor and identity lines, then fills up to kMaintenanceCount with
// generated service lines.
void SyntheticModel::buildMaintenance()
{
    // The defaults below match the values capacityFile(0) writes for the first capacity.
    const Capacity& first = m_capacities.first();
    QList<ParamLine> list;

    ParamLine freq = statusWord(QStringLiteral("FA01"), QStringLiteral("Communication frequency command"), QStringLiteral("Fb01"));
    freq.unit = QStringLiteral("Hz");
    freq.tMul = QStringLiteral("#.##");
    freq.mul = QStringLiteral("100");
    freq.hIndex = QStringLiteral("1");
    // hIndex 1 with "0000" makes the upper limit name the first normal parameter, the same pattern
    // positions 5, 16 and 17 use.
    freq.high = QStringLiteral("0000");
    freq.memory = QStringLiteral("RAM");
    // Restores flag 0, which statusWord had set to 1.
    freq.flag = QStringLiteral("0");
    list << freq;

    ParamLine panelMode = statusWord(QStringLiteral("FA10"), QStringLiteral("Panel operation mode"), QStringLiteral("Fb02"));
    panelMode.high = QStringLiteral("1");
    panelMode.memory = QStringLiteral("RAM");
    list << panelMode;
    ParamLine keyCode = statusWord(QStringLiteral("FA11"), QStringLiteral("Panel key code"), QStringLiteral("Fb03"));
    keyCode.memory = QStringLiteral("RAM");
    list << keyCode;
    ParamLine exportMode = statusWord(QStringLiteral("FA86"), QStringLiteral("Parameter export mode"), QStringLiteral("Fb04"));
    exportMode.high = QStringLiteral("1");
    exportMode.memory = QStringLiteral("RAM");
    list << exportMode;

    // Capacity and type codes fit one byte, hence high 255.
    ParamLine capacityCode = statusWord(QStringLiteral("FB05"), QStringLiteral("Capacity code"), QStringLiteral("Fb05"));
    capacityCode.high = QStringLiteral("255");
    capacityCode.defaultValue = num(first.code);
    list << capacityCode;
    ParamLine typeCode = statusWord(QStringLiteral("FB07"), QStringLiteral("Type code"), QStringLiteral("Fb06"));
    typeCode.high = QStringLiteral("255");
    typeCode.defaultValue = num(m_options.typeCode);
    list << typeCode;
    ParamLine oldCapacityCode = statusWord(QStringLiteral("FB58"), QStringLiteral("Capacity code (older series)"), QStringLiteral("Fb07"));
    oldCapacityCode.high = QStringLiteral("255");
    oldCapacityCode.defaultValue = num(first.code);
    list << oldCapacityCode;
    list << statusWord(QStringLiteral("FB72"), QStringLiteral("Rating variant"), QStringLiteral("Fb08"));
    ParamLine access = statusWord(QStringLiteral("FB91"), QStringLiteral("Maintenance access code"), QStringLiteral("Fb09"));
    access.memory = QStringLiteral("RAM");
    list << access;
    list << statusWord(QStringLiteral("FC10"), QStringLiteral("Panel display data"), QString());
    ParamLine trip = statusWord(QStringLiteral("FC90"), QStringLiteral("Present trip code"), QString());
    trip.high = QStringLiteral("255");
    list << trip;
    list << statusWord(QStringLiteral("FC91"), QStringLiteral("Alarm word"), QString());

    list << monitorValue(QStringLiteral("FD00"), QStringLiteral("Output frequency"), QStringLiteral("Hz"), 100, false);
    list << statusWord(QStringLiteral("FD01"), QStringLiteral("Inverter status"), QString());
    list << monitorValue(QStringLiteral("FD02"), QStringLiteral("Frequency command value"), QStringLiteral("Hz"), 100, false);
    list << monitorValue(QStringLiteral("FD03"), QStringLiteral("Output current"), QStringLiteral("%"), 100, false);
    list << monitorValue(QStringLiteral("FD04"), QStringLiteral("Output voltage"), QStringLiteral("%"), 100, false);
    list << monitorValue(QStringLiteral("FD05"), QStringLiteral("DC bus voltage"), QStringLiteral("%"), 100, false);
    list << statusWord(QStringLiteral("FD06"), QStringLiteral("Input terminal status"), QString());
    list << statusWord(QStringLiteral("FD07"), QStringLiteral("Output terminal status"), QString());
    list << monitorValue(QStringLiteral("FD08"), QStringLiteral("Torque"), QStringLiteral("%"), 100, true);

    // Its default is the CPU number from the options, which the catalog file also lists under the
    // CPU version.
    ParamLine cpu = statusWord(QStringLiteral("FE08"), QStringLiteral("CPU version"), QString());
    cpu.defaultValue = num(m_options.cpuNumber);
    list << cpu;
    // Four consecutive numbers, FE10 to FE13.
    for (int k = 0; k < 4; ++k) {
        ParamLine past = statusWord(hex4(0xFE10 + k), QStringLiteral("Past trip %1").arg(k + 1), QString());
        past.high = QStringLiteral("255");
        list << past;
    }
    ParamLine hours = statusWord(QStringLiteral("FE14"), QStringLiteral("Cumulative operation time"), QString());
    hours.unit = QStringLiteral("100h");
    hours.byteWidth = QStringLiteral("4");
    hours.high = QStringLiteral("99999999");
    list << hours;
    ParamLine current = statusWord(QStringLiteral("FE70"), QStringLiteral("Rated current"), QString());
    current.unit = QStringLiteral("A");
    current.tMul = QStringLiteral("#.#");
    current.mul = QStringLiteral("10");
    current.high = QStringLiteral("10000");
    current.defaultValue = num(first.ratedCurrent);
    list << current;
    ParamLine voltage = statusWord(QStringLiteral("FE71"), QStringLiteral("Rated voltage"), QString());
    voltage.unit = QStringLiteral("V");
    voltage.high = QStringLiteral("1000");
    voltage.defaultValue = num(first.ratedVoltage);
    list << voltage;

    // With 29 fixed lines, j runs 0 to 90, giving F000 to F05A, all below the fixed FA01.
    for (int j = 0; list.size() < kMaintenanceCount; ++j) {
        const DisplayFormat& fmt = kFormats[size_t(j) % kFormats.size()];
        ParamLine p;
        p.comNo = hex4(0xF000 + j);
        p.name = QStringLiteral("Service parameter %1").arg(j + 1, 3, 10, QLatin1Char('0'));
        // Even j get titles from j + 16 in hex: j = 0 gives "Fb10", j = 90 gives "Fb6A", after the
        // fixed Fb01 to Fb09.
        p.title = j % 2 == 0 ? QStringLiteral("Fb") + QStringLiteral("%1").arg(j + 16, 2, 16, QLatin1Char('0')).toUpper()
                             : QString();
        p.tMul = QLatin1String(fmt.tMul);
        p.mul = QLatin1String(fmt.mul);
        p.high = QStringLiteral("65535");
        // j = 6 gives 582; the cases below replace it for j % 6 = 1, 2 and 5.
        p.defaultValue = num((j * 97) % 65536);
        switch (j % 6) {
        case 0:
            p.flag = QStringLiteral("1");
            break;
        case 1:
            p.byteWidth = QStringLiteral("4");
            p.high = QStringLiteral("4294967295");
            p.defaultValue = QStringLiteral("4000000000");
            break;
        case 2:
            p.sign = QStringLiteral("1");
            p.low = QStringLiteral("-32768");
            p.high = QStringLiteral("32767");
            // j = 2 gives "-2", inside the signed range.
            p.defaultValue = num(-j);
            break;
        case 3:
            p.withQuickField = false;
            break;
        case 4:
            p.memory = QStringLiteral("RAM");
            break;
        case 5:
            p.hIndex = QStringLiteral("1");
            // Same reference to "0000" as the frequency command, with default j.
            p.high = QStringLiteral("0000");
            p.defaultValue = num(j);
            break;
        }
        list << p;
    }
    // Maintenance lines always follow all normal ones in m_params.
    m_params += list;
}

// A line written without the Quick field is not counted whatever its quick value; for the model
// built here the result is 19.
int SyntheticModel::quickCount() const
{
    int n = 0;
    for (const ParamLine& p : m_params)
        if (p.withQuickField && p.quick != QLatin1String("0"))
            ++n;
    return n;
}

// With the defaults this is "dat/SYN2K(1.00)".
QString SyntheticModel::modelDir() const
{
    return QStringLiteral("dat/%1(%2)").arg(m_options.type, m_options.cpu);
}

// Six files: catalog, info, definition and one per capacity, e.g.
// "dat/SYN2K(1.00)/SYN2K-K75-2.cap".
QList<GeneratedFile> SyntheticModel::dataFiles() const
{
    QList<GeneratedFile> files;
    files.append({QStringLiteral("dat/Inverter.ini"), catalogFile()});
    files.append({modelDir() + QStringLiteral("/Info.ini"), infoFile()});
    files.append({modelDir() + QLatin1Char('/') + m_options.type + QStringLiteral("(Eng).inv"), definitionFile()});
    for (int c = 0; c < m_capacities.size(); ++c)
        files.append({modelDir() + QLatin1Char('/') + m_options.type + m_capacities[c].name + QStringLiteral(".cap"),
                      capacityFile(c)});
    return files;
}

// With the defaults: "[Type]" with "SYN2K=90", "[SYN2K CPU Ver]" with "1.00=150", "[SYN2K]" with
// one line per capacity such as "-K75-2=1", then "[Freq Comm No]" with "SYN2K=FA01".
QByteArray SyntheticModel::catalogFile() const
{
    const QString& t = m_options.type;
    QStringList lines{
        QStringLiteral("[Type]"),
        t + QLatin1Char('=') + num(m_options.typeCode),
        QString(),
        QStringLiteral("[%1 CPU Ver]").arg(t),
        m_options.cpu + QLatin1Char('=') + num(m_options.cpuNumber),
        QString(),
        QStringLiteral("[%1]").arg(t),
    };
    for (const Capacity& c : m_capacities)
        lines << c.name + QLatin1Char('=') + num(c.code);
    lines << QString() << QStringLiteral("[Freq Comm No]") << t + QStringLiteral("=FA01");
    return toCrLfBytes(lines);
}

// Quick is taken from quickCount, so it follows the parameters built; the monitor names repeat the
// names of FD00 to FD08 in buildMaintenance.
QByteArray SyntheticModel::infoFile() const
{
    const QString& t = m_options.type;
    QStringList lines{
        QStringLiteral("[Setup]"),
        QStringLiteral("Disp=0*"),
        QStringLiteral("Quick=%1").arg(quickCount()),
        QStringLiteral("Unit=0"),
        QStringLiteral("Option1=0"),
        QStringLiteral("Option2=0"),
        QString(),
        QStringLiteral("[Info]"),
        QStringLiteral("Type=") + t,
        QStringLiteral("Cpu=") + m_options.cpu,
        QString(),
        QStringLiteral("[%1 Monitor (Eng)]").arg(t),
        QStringLiteral("FD00=Output frequency"),
        QStringLiteral("FD02=Frequency command value"),
        QStringLiteral("FD03=Output current"),
        QStringLiteral("FD04=Output voltage"),
        QStringLiteral("FD05=DC bus voltage"),
        QStringLiteral("FD08=Torque"),
        QStringLiteral("FD06-0=Input terminal F"),
        QStringLiteral("FD06-1=Input terminal R"),
        QStringLiteral("FD07-0=Output relay FL"),
        QStringLiteral("FD01-10=Running"),
        QString(),
        QStringLiteral("[%1 Monitor Unit]").arg(t),
        QStringLiteral("01(Hz)=(-)"),
        QStringLiteral("02(Hz)=(-)"),
        QStringLiteral("03(%)=(A)"),
        QStringLiteral("04(%)=(V)"),
        QStringLiteral("05(%)=(V)"),
        QStringLiteral("06(%)=(-)"),
        QStringLiteral("07(-)=(-)"),
        QStringLiteral("08(-)=(-)"),
        QStringLiteral("09(-)=(-)"),
        QStringLiteral("10(-)=(-)"),
        QString(),
        QStringLiteral("[%1 Alarm (Eng)]").arg(t),
    };
    // Bit 3 gives "Bit03=Alarm bit 3".
    for (int bit = 0; bit < 16; ++bit)
        lines << QStringLiteral("Bit%1=Alarm bit %2").arg(bit, 2, 10, QLatin1Char('0')).arg(bit);
    lines << QString() << QStringLiteral("[%1 Trip (Eng)]").arg(t) << QStringLiteral("0=No trip");
    // Both %1 take the same value: code 7 gives "7=Trip 7"; with "0=No trip" there are 41 trip
    // lines.
    for (int code = 1; code <= 40; ++code)
        lines << QStringLiteral("%1=Trip %1").arg(code);
    return toCrLfBytes(lines);
}

// One line per parameter in m_params order, so 2000 lines, normal ones first.
QByteArray SyntheticModel::definitionFile() const
{
    QStringList lines;
    lines.reserve(m_params.size());
    for (const ParamLine& p : m_params)
        lines << p.toText();
    return toCrLfBytes(lines);
}

// capacityIndex must be a valid index into m_capacities; the constructor makes it 0 to 2.
QList<QPair<QString, int>> SyntheticModel::capacityDefaults(int capacityIndex) const
{
    const Capacity& c = m_capacities[capacityIndex];
    QList<QPair<QString, int>> values{
        {QStringLiteral("FB05"), c.code},
        {QStringLiteral("FB58"), c.code},
        {QStringLiteral("FB72"), 0},
        {QStringLiteral("FE70"), c.ratedCurrent},
        {QStringLiteral("FE71"), c.ratedVoltage},
    };
    for (int k = 0; k < m_capacityParams.size(); ++k)
        values.append({m_capacityParams[k], 1000 + 500 * capacityIndex + 100 * k});
    return values;
}

QByteArray SyntheticModel::capacityFile(int capacityIndex) const
{
    QStringList lines;
    // Each line reads comNo,"name",value, e.g. FB05,"Capacity code",1.
    for (const auto& [comNo, value] : capacityDefaults(capacityIndex)) {
        QString name;
        // A linear scan over all parameters; the last match wins, and a comNo with no match leaves
        // the name empty.
        for (const ParamLine& p : m_params)
            if (p.comNo == comNo)
                name = p.name;
        lines << QStringLiteral("%1,\"%2\",%3").arg(comNo, name, num(value));
    }
    return toCrLfBytes(lines);
}

} // namespace tarvel::genmodel
