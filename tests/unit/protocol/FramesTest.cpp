/*
 * Tests how requests are built and replies checked for the two protocols, Protocol::Maker and
 * MODBUS-RTU. A request is built from a com number text, a long-value flag, value text, a command
 * letter and an Addressing, then compared byte for byte along with its expected reply length or
 * FrameError. Each reply is parsed against the Frame that asked for it, because the request fixes
 * the expected length, station, com number and whether a bad checksum may be tolerated. The
 * withSum and withCrc helpers append each protocol's checksum, so reply cases are written without
 * it.
 */
#include "protocol/Frames.h"

#include <gtest/gtest.h>

using namespace tarvel;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

QByteArray withSum(const char* text)
{
    QByteArray b = hex(text);
    // The 8-bit sum is appended as the last byte.
    b.append(char(Checksum8(b)));
    return b;
}

QByteArray withCrc(const char* text)
{
    QByteArray b = hex(text);
    // The CRC goes out low byte first, then high byte.
    const quint16 crc = Crc16Modbus(b);
    b.append(char(crc & 0xFF));
    b.append(char(crc >> 8));
    return b;
}

// Addressing takes the append-number flag, the broadcast flag and the number in that order, as
// these helpers fill it.
Addressing none() { return {}; }
Addressing number(int n) { return {true, false, n}; }
Addressing broadcast() { return {false, true, 0}; }

} // namespace

TEST(Checksums, KnownValues)
{
    EXPECT_EQ(Crc16Modbus(QByteArrayView("abc")), 0x5749);
    EXPECT_EQ(Crc16Modbus(hex("FB03FE080001")), 0x7A20);
    // Empty input returns the CRC's starting value 0xFFFF untouched.
    EXPECT_EQ(Crc16Modbus(QByteArrayView()), 0xFFFF);
    EXPECT_EQ(Checksum8(hex("2F52FE08")), 0x87);
    EXPECT_EQ(Checksum8(hex("FFFFFF")), 0xFD); // carries beyond 8 bits are dropped
}

TEST(DecimalText, ConvertsLikeTheRequestBuilder)
{
    // Leading blanks are skipped, one sign is allowed, digits are read up to the first other
    // character, and the result is clamped to the 32-bit range; with no digits right after the
    // sign it is 0, so 0x0000 gives 0 and - 5 gives 0.
    const struct { const char* text; qint32 value; } cases[] = {
        {"", 0}, {"0x0000", 0}, {"  42", 42}, {"\t-7", -7}, {"+15", 15}, {"12abc", 12}, {"abc", 0},
        {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"4294967295", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"-99999999999999999999", -2147483647 - 1}, {"- 5", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalTextToInt32(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(ComNo, OnlyFourHexDigits)
{
    // Exactly four hex digits in either case; anything shorter, longer, padded, signed or non-hex
    // yields an empty result.
    EXPECT_EQ(ParseComNo("FE08"), 0xFE08);
    EXPECT_EQ(ParseComNo("fe08"), 0xFE08);
    EXPECT_EQ(ParseComNo("0000"), 0);
    for (const char* bad : {"", "FE0", "FE081", "FE0G", " FE0", "-001"})
        EXPECT_FALSE(ParseComNo(QString::fromLatin1(bad))) << bad;
    // IsFc10 is case-sensitive, unlike ParseComNo.
    EXPECT_TRUE(IsFc10("FC10"));
    EXPECT_FALSE(IsFc10("fc10"));
}

// ---- Requests ------------------------------------------------------------

enum class Kind { Param, Ident, IdentHeaderless, Display };

// One request case: which builder to call, its inputs, and the expected bytes, reply length and
// error.
struct BuildCase {
    const char* name;
    Protocol protocol;
    Kind kind;
    const char* comNo;
    bool longValue;
    const char* value;
    const char* command;
    Addressing addressing;
    const char* expected; // hex; empty: nothing can be sent
    int replyLength;
    FrameError error = FrameError::None;
};

// Lets gtest print a case by its name instead of its raw fields.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class BuildTest : public testing::TestWithParam<BuildCase> {};

TEST_P(BuildTest, Bytes)
{
    const BuildCase& c = GetParam();
    const QString comNo = QString::fromLatin1(c.comNo), value = QString::fromLatin1(c.value),
                  command = QString::fromLatin1(c.command);
    Frame f;
    switch (c.kind) {
    case Kind::Param: f = BuildFrame(c.protocol, {comNo, c.longValue, value, command}, c.addressing); break;
    case Kind::Ident: f = BuildIdentFrame(c.protocol, comNo, value, command); break;
    case Kind::IdentHeaderless: f = BuildIdentFrame(c.protocol, comNo, value, command, true); break;
    case Kind::Display: f = BuildDisplayReadFrame(c.protocol, c.addressing); break;
    }
    // Hex strings are compared so a failure shows readable bytes.
    EXPECT_EQ(HexBytes(f.bytes), HexBytes(hex(c.expected)));
    EXPECT_EQ(f.error, c.error);
    // A frame that cannot be sent has no meaningful reply length, so it is checked only for valid
    // frames.
    if (f.isValid()) {
        EXPECT_EQ(f.replyLength, c.replyLength);
    }
}

// 70000 is 0x11170, so a 16-bit write sends its low 16 bits 0x1170; long values clamp to
// 0x7FFFFFFF and 0x80000000. A set number wins over broadcast. MODBUS ignores the long flag and
// sends W like P. Identification frames ignore the number and the long flag. An address byte adds
// one to most reply lengths, but the FC10 read stays at 15.
const BuildCase buildCases[] = {
    // The maker's protocol.
    {"MakerRead", Protocol::Maker, Kind::Param, "FE08", false, "", "R", none(), "2F52FE0887", 7},
    {"MakerLongWriteNumbered", Protocol::Maker, Kind::Param, "FB91", true, "-1", "P", number(1),
     "2F014C50FB91FFFFFFFF54", 11},
    {"MakerWriteKeepsLow16Bits", Protocol::Maker, Kind::Param, "0001", false, "70000", "P", none(), "2F500001117001", 7},
    {"MakerLongWriteSaturates", Protocol::Maker, Kind::Param, "1234", true, "4294967295", "W", none(),
     "2F4C5712347FFFFFFF94", 10},
    {"MakerLongWriteNegativeSaturates", Protocol::Maker, Kind::Param, "1234", true, "-3000000000", "W", none(),
     "2F4C5712348000000098", 10},
    {"MakerWriteHexTextIsZero", Protocol::Maker, Kind::Param, "0001", false, "0x0000", "P", none(), "2F500001000080", 7},
    {"MakerWriteNegative16", Protocol::Maker, Kind::Param, "0001", false, "  -5abc", "P", none(), "2F500001FFFB7A", 7},
    {"MakerBroadcastRead", Protocol::Maker, Kind::Param, "FE08", false, "", "R", broadcast(), "2FFF52FE0886", 8},
    {"MakerLongRead", Protocol::Maker, Kind::Param, "FE08", true, "", "R", none(), "2F4C52FE08D3", 10},
    {"MakerLongReadNumbered", Protocol::Maker, Kind::Param, "FE08", true, "", "R", number(63), "2F3F4C52FE0812", 11},
    {"MakerFc10Read", Protocol::Maker, Kind::Param, "FC10", false, "", "R", none(), "2F52FC108D", 15},
    {"MakerFc10ReadNumbered", Protocol::Maker, Kind::Param, "FC10", false, "", "R", number(2), "2F0252FC108F", 15},
    {"MakerFc10Write", Protocol::Maker, Kind::Param, "FC10", false, "1", "P", none(), "2F50FC1000018C", 7},
    {"MakerSetNumberWinsOverBroadcast", Protocol::Maker, Kind::Param, "FE08", false, "", "R", Addressing{true, true, 4},
     "2F0452FE088B", 8},
    {"MakerBadComNo", Protocol::Maker, Kind::Param, "FE0G", false, "", "R", none(), "", 0, FrameError::BadComNo},
    {"MakerShortComNo", Protocol::Maker, Kind::Param, "FE8", false, "", "R", none(), "", 0, FrameError::BadComNo},
    {"MakerNoCommand", Protocol::Maker, Kind::Param, "FE08", false, "", "", none(), "", 0, FrameError::BadCommand},
    // MODBUS-RTU.
    {"ModbusRead", Protocol::Modbus, Kind::Param, "FE08", false, "", "R", none(), "FB03FE080001207A", 7},
    {"ModbusLongRowIsOneRegister", Protocol::Modbus, Kind::Param, "FE08", true, "", "R", none(), "FB03FE080001207A", 7},
    {"ModbusWriteNumbered", Protocol::Modbus, Kind::Param, "1234", false, "70000", "P", number(5), "050612341170C14C", 8},
    {"ModbusEepromWriteIsFunction6", Protocol::Modbus, Kind::Param, "1234", false, "70000", "W", number(5),
     "050612341170C14C", 8},
    {"ModbusBroadcastWrite", Protocol::Modbus, Kind::Param, "FB91", false, "762", "P", broadcast(), "0006FB9102FA69F1", 8},
    {"ModbusBadComNo", Protocol::Modbus, Kind::Param, "XYZW", false, "", "R", none(), "", 0, FrameError::BadComNo},
    // Identification: no number, 16-bit, station 0xFB.
    {"IdentMakerRead", Protocol::Maker, Kind::Ident, "FE08", true, "", "R", number(3), "2F52FE0887", 7},
    {"IdentMakerWrite", Protocol::Maker, Kind::Ident, "FB91", false, "762", "P", none(), "2F50FB9102FA07", 7},
    {"IdentMakerHeaderless", Protocol::Maker, Kind::IdentHeaderless, "FE08", false, "", "R", none(), "52FE0858", 7},
    {"IdentModbusRead", Protocol::Modbus, Kind::Ident, "0000", false, "", "R", none(), "FB03000000019050", 7},
    {"IdentModbusWrite", Protocol::Modbus, Kind::Ident, "FB91", false, "762", "P", none(), "FB06FB9102FA7C7A", 8},
    {"IdentModbusHeaderless", Protocol::Modbus, Kind::IdentHeaderless, "0000", false, "", "R", none(), "030000000101B8", 7},
    // The key pad's display read.
    {"DisplayMaker", Protocol::Maker, Kind::Display, "", false, "", "", none(), "2F52FC108D", 15},
    {"DisplayMakerNumbered", Protocol::Maker, Kind::Display, "", false, "", "", number(3), "2F0352FC1090", 16},
    {"DisplayModbus", Protocol::Modbus, Kind::Display, "", false, "", "", none(), "FB03FC100005A006", 15},
};

// Case names become the test names, so a failing row is reported by its name.
INSTANTIATE_TEST_SUITE_P(Frames, BuildTest, testing::ValuesIn(buildCases),
                         [](const testing::TestParamInfo<BuildCase>& info) { return info.param.name; });

// ---- Replies -------------------------------------------------------------

struct ReplyCase {
    // request is the frame the reply answers; value is checked on errors too, where it must be 0.
    const char* name;
    Frame request;
    QByteArray reply;
    FrameError error;
    quint32 value;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyTest, CheckAndValue)
{
    const ReplyCase& c = GetParam();
    const ReplyResult r = ParseReply(c.reply, c.request);
    EXPECT_EQ(r.error, c.error) << frameErrorText(r.error).toStdString();
    EXPECT_EQ(r.value, c.value);
}

// These build with each protocol's own builder directly, not through BuildFrame's choice of
// protocol.
Frame makerRead(const char* comNo, bool longValue = false, Addressing a = {})
{
    return BuildMakerFrame({QString::fromLatin1(comNo), longValue, {}, "R"}, a);
}
Frame makerWrite(const char* comNo, const char* value, bool longValue = false)
{
    return BuildMakerFrame({QString::fromLatin1(comNo), longValue, QString::fromLatin1(value), "P"}, {});
}
Frame modbusRead(const char* comNo, Addressing a = {})
{
    return BuildModbusFrame({QString::fromLatin1(comNo), false, {}, "R"}, a);
}
Frame modbusWrite(const char* comNo, const char* value, Addressing a = {})
{
    return BuildModbusFrame({QString::fromLatin1(comNo), false, QString::fromLatin1(value), "P"}, a);
}

QByteArray corrupt(QByteArray b)
{
    // Flips the lowest bit of the last byte, which is always part of the checksum or CRC, so the
    // data itself stays intact.
    b[b.size() - 1] = char(b.at(b.size() - 1) ^ 0x01);
    return b;
}

// Maker replies accept a lower-case command letter and read values as unsigned; bytes past the
// expected length are ignored, and a short reply is a Timeout. FC10 reads tolerate a bad checksum,
// and on MODBUS a wrong byte count too, but still need the right com number. A MODBUS broadcast
// accepts any station. An exception reply counts only with a good CRC and the request's station
// and function; anything else is a Timeout.
const ReplyCase replyCases[] = {
    // The maker's protocol.
    {"MakerRead", makerRead("FE08"), withSum("2F52FE080076"), FrameError::None, 118},
    {"MakerLowerCaseLetter", makerRead("FE08"), withSum("2F72FE080076"), FrameError::None, 118},
    {"MakerValueIsUnsigned", makerRead("FE08"), withSum("2F52FE08FFFF"), FrameError::None, 65535},
    {"MakerWriteEchoesValue", makerWrite("0001", "5"), withSum("2F5000010005"), FrameError::None, 5},
    {"MakerLongRead", makerRead("FE08", true), withSum("2F4C52FE0812345678"), FrameError::None, 0x12345678},
    {"MakerLongUnsigned", makerRead("FE08", true), withSum("2F4C52FE08FFFFFFFF"), FrameError::None, 4294967295u},
    {"MakerLongWriteEchoesSaturated", makerWrite("1234", "4294967295", true), withSum("2F4C5012347FFFFFFF"),
     FrameError::None, 0x7FFFFFFF},
    {"MakerNumberedReplyHasAddress", makerRead("FE08", false, number(1)), withSum("2F0152FE080203"),
     FrameError::None, 0x0203},
    {"MakerExtraByteIgnored", makerRead("FE08", false, number(1)), withSum("2F0152FE080203") + hex("AA"),
     FrameError::None, 0x0203},
    {"MakerShort", makerRead("FE08"), hex("2F52FE0800"), FrameError::Timeout, 0},
    {"MakerChecksumWrong", makerRead("FE08"), corrupt(withSum("2F52FE080076")), FrameError::Checksum, 0},
    {"MakerOtherComNo", makerRead("FE08"), withSum("2F52FE090076"), FrameError::Mismatch, 0},
    {"MakerOtherCommand", makerRead("FE08"), withSum("2F50FE080076"), FrameError::Mismatch, 0},
    {"MakerFc10ToleratesChecksum", makerRead("FC10"), corrupt(withSum("2F52FC1001020304050607080910AA")),
     FrameError::None, 0x0102},
    {"MakerFc10StillMustAnswer", makerRead("FC10"), withSum("2F52FC1101020304050607080910AA"),
     FrameError::Mismatch, 0},
    // MODBUS-RTU.
    {"ModbusRead", modbusRead("FE08"), withCrc("FB03020076"), FrameError::None, 118},
    {"ModbusCrcWrong", modbusRead("FE08"), corrupt(withCrc("FB03020076")), FrameError::Checksum, 0},
    {"ModbusException", modbusRead("FE08"), withCrc("FB83020000"), FrameError::Exception, 0},
    {"ModbusOtherStation", modbusRead("FE08", number(2)), withCrc("0303020076"), FrameError::Mismatch, 0},
    {"ModbusBroadcastAnyStation", modbusRead("FE08", broadcast()), withCrc("0703020076"), FrameError::None, 118},
    {"ModbusByteCountWrong", modbusRead("FE08"), withCrc("FB03040076"), FrameError::Mismatch, 0},
    {"ModbusWriteAnswersRead", modbusRead("FE08"), withCrc("FB06020076"), FrameError::Mismatch, 0},
    {"ModbusWriteEcho", modbusWrite("FB91", "762"), withCrc("FB06FB9102FA"), FrameError::None, 762},
    {"ModbusWriteEchoOtherValue", modbusWrite("1234", "70000"), withCrc("FB0612341170"), FrameError::None, 0x1170},
    {"ModbusWriteOtherRegister", modbusWrite("1234", "1"), withCrc("FB0612350001"), FrameError::Mismatch, 0},
    {"ModbusWriteException", modbusWrite("1234", "1"), withCrc("FB8612340001"), FrameError::Exception, 0},
    // A real exception reply is five bytes: station, function | 0x80, code, CRC.
    {"ModbusExceptionIsFiveBytes", modbusRead("FE08"), withCrc("FB8302"), FrameError::Exception, 0},
    {"ModbusWriteExceptionIsFiveBytes", modbusWrite("1234", "1"), withCrc("FB8602"), FrameError::Exception, 0},
    {"ModbusExceptionToABroadcastFromAnyStation", modbusRead("FE08", broadcast()), withCrc("078302"),
     FrameError::Exception, 0},
    {"ModbusExceptionOfAnotherStationIsNotOurs", modbusRead("FE08", number(2)), withCrc("038302"),
     FrameError::Timeout, 0},
    {"ModbusExceptionOfAnotherFunctionIsNotOurs", modbusRead("FE08"), withCrc("FB8602"), FrameError::Timeout, 0},
    {"ModbusExceptionWithWrongCrcIsNotTaken", modbusRead("FE08"), corrupt(withCrc("FB8302")), FrameError::Timeout, 0},
    {"ModbusFc10ExceptionNeedsItsCrc", modbusRead("FC10"), corrupt(withCrc("FB8302")), FrameError::Timeout, 0},
    {"ModbusFc10ToleratesCrcAndCount", modbusRead("FC10"), withCrc("FB030A0102030405060708090A0B0C"),
     FrameError::None, 0x0102},
    // Identification.
    {"IdentMaker", BuildIdentMakerFrame("FB07", {}, "R"), withSum("2F52FB070041"), FrameError::None, 65},
    {"IdentMakerChecksumOverSix", BuildIdentMakerFrame("FB07", {}, "R"), withSum("2F52FB070041") + hex("00"),
     FrameError::None, 65},
    {"IdentMakerOtherNumber", BuildIdentMakerFrame("FB07", {}, "R"), withSum("2F52FB050041"), FrameError::Mismatch, 0},
    {"IdentModbus", BuildIdentModbusFrame("FB72", {}, "R"), withCrc("FB030201B0"), FrameError::None, 432},
    {"IdentModbusWriteEcho", BuildIdentModbusFrame("FB91", "762", "P"), withCrc("FB06FB9102FA"), FrameError::None, 762},
    {"IdentHeaderlessReplyIsNormal", BuildIdentModbusFrame("0000", {}, "R", true), withCrc("FB03020000"),
     FrameError::None, 0},
    {"IdentModbusException", BuildIdentModbusFrame("FB07", {}, "R"), withCrc("FB8302"), FrameError::Exception, 0},
    {"IdentHeaderlessException", BuildIdentModbusFrame("0000", {}, "R", true), withCrc("FB8302"),
     FrameError::Exception, 0},
};

INSTANTIATE_TEST_SUITE_P(Frames, ReplyTest, testing::ValuesIn(replyCases),
                         [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

TEST(DisplayReply, BothProtocols)
{
    const Frame maker = BuildDisplayReadMakerFrame(number(3));
    // A good display reply splits its data into display bytes and two status bytes.
    DisplayReply r = ParseDisplayReply(withSum("2F0352FC103F06DB5B000000008102"), maker);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.data.display[0], 0x3F);
    EXPECT_EQ(r.data.display[3], 0x5B);
    EXPECT_EQ(r.data.status[0], 0x81);
    EXPECT_EQ(r.data.status[1], 0x02);
    EXPECT_EQ(ParseDisplayReply(corrupt(withSum("2F0352FC103F06DB5B000000008102")), maker).error, FrameError::Checksum);
    // Without the address byte the reply to this numbered request is one byte short, which counts
    // as a Timeout.
    EXPECT_EQ(ParseDisplayReply(withSum("2F52FC103F06DB5B000000008102"), maker).error, FrameError::Timeout);

    const Frame modbus = BuildDisplayReadModbusFrame(none());
    r = ParseDisplayReply(withCrc("FB030A3F06DB5B000000008102"), modbus);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.data.display[2], 0xDB);
    EXPECT_EQ(r.data.status[0], 0x81);
    EXPECT_EQ(ParseDisplayReply(corrupt(withCrc("FB030A3F06DB5B000000008102")), modbus).error, FrameError::Checksum);
    // A function with 0x80 set is an Exception, whether the reply comes at full length or in the
    // five-byte form.
    EXPECT_EQ(ParseDisplayReply(withCrc("FB830A3F06DB5B000000008102"), modbus).error, FrameError::Exception);
    EXPECT_EQ(ParseDisplayReply(withCrc("FB8302"), modbus).error, FrameError::Exception);
    // A byte count other than the one the request implies is a Mismatch.
    EXPECT_EQ(ParseDisplayReply(withCrc("FB03023F06DB5B000000008102"), modbus).error, FrameError::Mismatch);
}

// The first wait of an exchange stops where a MODBUS-RTU exception would be
// complete; the maker's protocol has no exception reply.
TEST(ExceptionReply, RecognisedFromItsFirstFiveBytes)
{
    const Frame read = modbusRead("FE08");
    const Frame write = modbusWrite("1234", "1");
    const Frame display = BuildDisplayReadModbusFrame(none());
    const Frame maker = makerRead("FE08");
    // Every MODBUS request first waits for 5 bytes; maker requests wait for their full reply
    // length, 7 here and 15 for FC10.
    EXPECT_EQ(FirstReplyWait(read), 5);
    EXPECT_EQ(FirstReplyWait(write), 5);
    EXPECT_EQ(FirstReplyWait(display), 5);
    EXPECT_EQ(FirstReplyWait(maker), 7);
    EXPECT_EQ(FirstReplyWait(makerRead("FC10")), 15);

    // The five bytes need the request's station and function with 0x80 set, plus a good CRC.
    EXPECT_TRUE(IsModbusExceptionReply(withCrc("FB8304"), read));
    EXPECT_TRUE(IsModbusExceptionReply(withCrc("FB8304") + hex("0000"), read)) << "bytes after the five do not count";
    EXPECT_TRUE(IsModbusExceptionReply(withCrc("FB8601"), write));
    EXPECT_TRUE(IsModbusExceptionReply(withCrc("FB8302"), display));
    EXPECT_FALSE(IsModbusExceptionReply(withCrc("FB83"), read)) << "four bytes are not enough";
    // An exception for a read does not answer a write.
    EXPECT_FALSE(IsModbusExceptionReply(withCrc("FB8304"), write));
    EXPECT_FALSE(IsModbusExceptionReply(withCrc("FB0302"), read)) << "a good reply's start";
    EXPECT_FALSE(IsModbusExceptionReply(withCrc("FB030200"), read));
    // The maker's reply could carry these bytes as data; only MODBUS-RTU has exceptions.
    EXPECT_FALSE(IsModbusExceptionReply(withCrc("FB8304") + hex("00"), maker));
}
