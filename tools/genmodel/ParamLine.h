#pragma once

#include <QString>

namespace tarvel::genmodel {

// One line of a definition file (".inv"). Text fields are quoted because the
// reader drops blanks outside quotes.
struct ParamLine {
    QString comNo;
    QString dIndex = QStringLiteral("0");
    QString defaultValue = QStringLiteral("0");
    QString name;
    QString title;
    QString unit;
    QString byteWidth = QStringLiteral("2");
    QString sign = QStringLiteral("0");
    QString hIndex = QStringLiteral("0");
    QString high = QStringLiteral("0");
    QString lIndex = QStringLiteral("0");
    QString low = QStringLiteral("0");
    QString tMul = QStringLiteral("#");
    QString mul = QStringLiteral("1");
    QString memory = QStringLiteral("EEP");
    QString flag = QStringLiteral("0");
    QString quick = QStringLiteral("0");
    // Without the 17th field the reader takes the 16th as "Flag" and "Quick" as "0".
    bool withQuickField = true;

    QString toText() const;
};

} // namespace tarvel::genmodel
