/*
 * Checks that each named single-byte codec turns all 256 byte values into text and back unchanged,
 * that Windows-1252 writes ? for characters it lacks, and that an unknown name falls back to
 * Windows-1252 with ok cleared.
 */
#include "text/SingleByteCodec.h"

#include <gtest/gtest.h>

using namespace tarvel;

TEST(SingleByteCodec, EveryByteRoundTrips)
{
    for (const char* name : {"Windows-1252", "ISO-8859-1", "ISO-8859-15"}) {
        const SingleByteCodec codec = SingleByteCodec::forName(QLatin1String(name));
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        EXPECT_EQ(codec.encode(codec.decode(all)), all) << name;
    }
    const SingleByteCodec cp = SingleByteCodec::windows1252();
    EXPECT_EQ(cp.decode(QByteArray("\x80\xe4")), QStringLiteral("\u20ac\u00e4"));
    EXPECT_EQ(cp.encode(QStringLiteral("\u4e2d")), QByteArray("?"));
    bool ok = true;
    EXPECT_EQ(SingleByteCodec::forName("klingon", &ok).name(), "Windows-1252");
    EXPECT_FALSE(ok);
}
