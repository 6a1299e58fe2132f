/*
 * Builds the About dialog. It shows a bold product line and a version label. Two progress bars and
 * two counts come from the memory figures that readMemory parses out of a meminfo-style text file.
 * A list holds every type and CPU version pair in the catalogue. Only the window title is read
 * from the language file; the other captions are fixed English.
 */
#include "dialogs/AboutBox.h"

#include "catalog/Catalog.h"
#include "settings/IniFile.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tarvel::gui {

AboutBox::Memory AboutBox::readMemory(const QString& meminfo)
{
    Memory m;
    QFile f(meminfo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return m;
    // Only the first 64 KiB is read, as Latin-1; a key that lies beyond that reads as 0.
    const QString text = QString::fromLatin1(f.read(64 * 1024));
    // Each key is matched at the start of a line, followed by a colon and digits. A missing key
    // gives an empty capture, which converts to 0.
    const auto value = [&](const char* key) {
        const QRegularExpression re(QStringLiteral("^%1:\\s*(\\d+)").arg(QLatin1String(key)), QRegularExpression::MultilineOption);
        return re.match(text).captured(1).toLongLong();
    };
    m.totalKb = value("MemTotal");
    m.freeKb = value("MemAvailable");
    // MemAvailable is used first; MemFree takes its place when it is absent or 0.
    if (m.freeKb == 0)
        m.freeKb = value("MemFree");
    // Load is the used share, held to 0..100: a total of 8000000 with 2000000 free gives 75. A
    // zero total leaves it at 0.
    if (m.totalKb > 0)
        m.loadPercent = int(qBound(qint64(0), (m.totalKb - m.freeKb) * 100 / m.totalKb, qint64(100)));
    return m;
}

// Gives one line per CPU version in catalogue order, written as type name, colon, version name; a
// type with no versions adds no line.
QStringList AboutBox::modelLines(const Catalog& catalog)
{
    QStringList lines;
    for (const CatalogType& t : catalog.types())
        for (const CpuVersion& c : catalog.cpuVersions(t.name))
            lines << t.name + QLatin1Char(':') + c.name;
    return lines;
}

AboutBox::AboutBox(const IniFile& language, const Catalog& catalog, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(language.readString(QStringLiteral("About"), QStringLiteral("Form"), QStringLiteral("Version")));

    auto* product = new QLabel(QStringLiteral("Tarvel"), this);
    QFont big = product->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.8);
    product->setFont(big);
    auto* version = new QLabel(QStringLiteral("Ver.1.07"), this);
    version->setObjectName(QStringLiteral("version"));

    const Memory m = readMemory();
    auto* load = new QProgressBar(this);
    load->setRange(0, 100);
    load->setValue(m.loadPercent);
    auto* physical = new QProgressBar(this);
    physical->setRange(0, 100);
    // This bar shows the free share instead; with the figures above it reads 25.
    physical->setValue(m.totalKb > 0 ? int(m.freeKb * 100 / m.totalKb) : 0);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Memory load"), load);
    form->addRow(QStringLiteral("Physical memory free"), physical);
    const QLocale english(QLocale::English);
    form->addRow(QString(), new QLabel(english.toString(m.totalKb) + QStringLiteral(" KB Total"), this));
    form->addRow(QString(), new QLabel(english.toString(m.freeKb) + QStringLiteral(" KB Free"), this));

    auto* models = new QListWidget(this);
    models->setObjectName(QStringLiteral("models"));
    models->addItems(modelLines(catalog));
    models->setMaximumHeight(120);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* v = new QVBoxLayout(this);
    v->addWidget(product);
    v->addWidget(version);
    v->addSpacing(8);
    v->addLayout(form);
    v->addWidget(models);
    v->addWidget(buttons);
    setMinimumWidth(320);
}

} // namespace tarvel::gui
