/*
 * Builds a tiny program folder under a temporary directory: dat/Inverter.ini maps type, CPU and
 * capacity, the model folder dat/TYPE(CPU) gets Info.ini and the definition (.inv) and capacity
 * (.cap) files, and lng/English.ini and Tarvel.ini go alongside. The public fields and setters are
 * read only when write() runs, so everything can change before then.
 */
#include "MiniModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvel::test {

MiniModel::MiniModel()
    : m_definitions(defaultDefinitions()),
      m_capacity({QStringLiteral("0003,Carrier,x,x,8"), QStringLiteral("0004,Motor current,x,25")}),
      m_info(QStringLiteral("[Setup]\r\nDisp=0*\r\nQuick=2\r\n[Info]\r\nType=MINI\r\nCpu=1.00\r\n")),
      m_language(englishMessages()),
      m_settings(QStringLiteral("[Language]\r\nEnglish=0\r\nGerman=1\r\n"))
{
}

QString MiniModel::modelDir() const
{
    // With the defaults this is <dir>/dat/MINI(1.00).
    return dir() + QStringLiteral("/dat/") + type + QLatin1Char('(') + cpu + QLatin1Char(')');
}

QStringList MiniModel::defaultDefinitions()
{
    // ComNo,DIndex,Default,FName,FTitle,Unit,Byte,Sign,HIndex,High,LIndex,Low,TMul,Mul,Memory,Flag[,Quick]
    return {
        QStringLiteral("0000,0,500,\"Max frequency\",A00,Hz,2,0,0,4000,0,300,#.#,10,-,0,1"),
        QStringLiteral("0001,0,100,\"Accel time\",A01,s,2,0,0,36000,0,1,#.##,100,-,0,1"),
        QStringLiteral("0002,0,0,Bias,A02,%,2,1,0,100,-1,0000,#,1,-,0"),
        QStringLiteral("0003,0,5,Carrier,A03,kHz,2,0,0,15,0,1,#,1,RAM,0,0"),
        QStringLiteral("0004,0,10,\"Motor current\",A04,A,4,0,0,99999,0,0,#.###,1000,-,1,0"),
        QStringLiteral("0005,1,0003,\"Carrier copy\",A05,kHz,2,0,0,0000,1,0003,#,1,-,0,0"),
        QStringLiteral("FA10,0,0,\"Panel mode\",M00,,2,0,0,1,0,0,,,,0,0"),
    };
}

QString MiniModel::englishMessages()
{
    QString text = QStringLiteral("[General]\r\n");
    // Message1 is "Tarvel", then Message2 to Message98 are "msg 1" to "msg 97".
    for (int n = 0; n < 98; ++n)
        text += QStringLiteral("Message%1=%2\r\n").arg(n + 1).arg(n == 0 ? QStringLiteral("Tarvel") : QStringLiteral("msg %1").arg(n));
    return text;
}

void MiniModel::writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first; if the file cannot be opened nothing is written and no error
    // is reported.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

void MiniModel::write()
{
    const QString base = dir();
    // With the defaults this gives MINI=12 under [Type], 1.00=100 under [MINI CPU Ver] and -2A01=4
    // under [MINI]; the OTHER type is always listed.
    writeFile(base + QStringLiteral("/dat/Inverter.ini"),
              QStringLiteral("[Type]\r\n%1=12\r\nOTHER=13\r\n[%1 CPU Ver]\r\n%2=100\r\n[OTHER CPU Ver]\r\n2.00=200\r\n[%1]\r\n%3=4\r\n")
                  .arg(type, cpu, capacity).toLatin1());
    // A null text skips the file while an empty one writes an empty file, so setInfo(QString())
    // removes Info.ini.
    if (!m_info.isNull())
        writeFile(modelDir() + QStringLiteral("/Info.ini"), m_info.toLatin1());
    if (writeDefinitionFile)
        writeFile(modelDir() + QLatin1Char('/') + type + QStringLiteral("(Eng).inv"),
                  (m_definitions.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    if (writeCapacityFile)
        writeFile(modelDir() + QLatin1Char('/') + type + capacity + QStringLiteral(".cap"),
                  (m_capacity.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    if (!m_language.isNull())
        writeFile(base + QStringLiteral("/lng/English.ini"), m_language.toLatin1());
    if (!m_settings.isNull())
        writeFile(base + QStringLiteral("/Tarvel.ini"), m_settings.toLatin1());
}

} // namespace tarvel::test
