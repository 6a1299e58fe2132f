#pragma once

#include <QDialog>

namespace tarvel {
class Catalog;
class IniFile;
}

namespace tarvel::gui {

// "About": product and version, the machine's memory, and every type and CPU
// version the catalogue knows.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(const IniFile& language, const Catalog& catalog, QWidget* parent = nullptr);

    struct Memory {
        qint64 totalKb = 0;
        qint64 freeKb = 0;
        int loadPercent = 0;
    };
    // From /proc/meminfo; zeros when it cannot be read.
    static Memory readMemory(const QString& meminfo = QStringLiteral("/proc/meminfo"));
    static QStringList modelLines(const Catalog& catalog);
};

} // namespace tarvel::gui
