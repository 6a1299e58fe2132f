/*
 * Runs a modal "Preview and Print" dialog around a QPrintPreviewWidget that shares the caller's
 * printer. The widget asks for pages through paintPages, which paints the report held by
 * setReport. After each preview change, updatePageLabels refreshes the page labels and the Back
 * and Next buttons. The scale box is checked when an entry is chosen, when its edit is watched by
 * the FieldCheckFilter, and again before the dialog may close. Print and Export PDF repaint the
 * same report on the printer or a PDF file. A PDF is offered instead when the printer check fails.
 */
#include "print/ReportPreview.h"

#include "app/AppContext.h"
#include "interaction/Messenger.h"
#include "print/ReportPage.h"
#include "print/ReportPdf.h"
#include "widgets/FieldCheckFilter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvel::gui {

namespace {

// The preset scales in the box, in per cent; other values may be typed.
const int kScales[] = {25, 50, 75, 100, 150, 200};

// Turns a button caption into a dialog caption by dropping mnemonic ampersands and a trailing
// "..." or ellipsis character, so "Export &PDF..." becomes "Export PDF".
QString plainCaption(QString text)
{
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text;
}

} // namespace

ReportPreview::ReportPreview(AppContext& app, QPrinter& printer, QWidget* parent)
    : QDialog(parent), m_app(app), m_printer(printer), m_checks(new FieldCheckFilter(this))
{
    setObjectName(QStringLiteral("ReportPreview"));
    // Modal, but it can still be maximized.
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint);

    backButton = new QToolButton(this);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setText(QStringLiteral("<"));
    nextButton = new QToolButton(this);
    nextButton->setObjectName(QStringLiteral("nextButton"));
    nextButton->setText(QStringLiteral(">"));
    pageLabel = new QLabel(QStringLiteral("1"), this);
    pageLabel->setObjectName(QStringLiteral("pageLabel"));
    pageCountLabel = new QLabel(QStringLiteral("0"), this);
    pageCountLabel->setObjectName(QStringLiteral("pageCountLabel"));
    m_pageWord = new QLabel(this);
    m_scaleLabel = new QLabel(this);
    scaleBox = new QComboBox(this);
    scaleBox->setObjectName(QStringLiteral("scaleBox"));
    scaleBox->setEditable(true);
    scaleBox->setInsertPolicy(QComboBox::NoInsert);
    for (int s : kScales)
        scaleBox->addItem(QString::number(s));
    scaleBox->setCurrentText(QString::number(m_scale));
    scaleBox->setMinimumContentsLength(4);
    m_scaleLabel->setBuddy(scaleBox);
    auto* percent = new QLabel(QStringLiteral("%"), this);
    printButton = new QPushButton(this);
    printButton->setObjectName(QStringLiteral("printButton"));
    pdfButton = new QPushButton(this);
    pdfButton->setObjectName(QStringLiteral("pdfButton"));
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // No button is auto-default, so Enter typed in the editable scale box does not press Print,
    // Export or Cancel.
    for (QPushButton* b : {printButton, pdfButton, cancelButton})
        b->setAutoDefault(false);
    printingLabel = new QLabel(this);
    printingLabel->setObjectName(QStringLiteral("printingLabel"));
    // Shown only while print() is painting.
    printingLabel->hide();

    previewWidget = new QPrintPreviewWidget(&m_printer, this);
    previewWidget->setObjectName(QStringLiteral("previewWidget"));
    previewWidget->setViewMode(QPrintPreviewWidget::SinglePageView);
    previewWidget->setZoomMode(QPrintPreviewWidget::CustomZoom);
    previewWidget->setZoomFactor(m_scale / 100.0);

    auto* bar = new QHBoxLayout;
    bar->addWidget(backButton);
    bar->addWidget(nextButton);
    bar->addSpacing(6);
    bar->addWidget(pageLabel);
    bar->addWidget(new QLabel(QStringLiteral("/"), this));
    bar->addWidget(pageCountLabel);
    bar->addWidget(m_pageWord);
    bar->addSpacing(18);
    bar->addWidget(m_scaleLabel);
    bar->addWidget(scaleBox);
    bar->addWidget(percent);
    bar->addSpacing(18);
    bar->addWidget(printingLabel);
    bar->addStretch(1);
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(cancelButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(previewWidget, 1);

    // The preview widget asks for its pages through this signal each time it rebuilds them.
    connect(previewWidget, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintPages);
    connect(previewWidget, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::updatePageLabels);
    connect(backButton, &QToolButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(nextButton, &QToolButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(scaleBox, &QComboBox::activated, this, [this] { checkScale(); });
    // The typed scale is also checked through the field filter, and a refused value keeps the edit
    // in use.
    m_checks->watch(scaleBox->lineEdit(), [this] { return checkScale(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(pdfButton, &QPushButton::clicked, this, [this] { exportPdf(); });
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);

    // Defaults for the save dialog and the printer check; setSaveChooser and setPrinterCheck can
    // replace them.
    m_chooser = SaveDialogChooser(this);
    m_printerInstalled = PrinterInstalled;
    applyLanguage();

    // Room for a portrait A4 page across at 100 per cent on most screens.
    QSize size(900, 860);
    // Keeps the window within 90 per cent of the screen's free area, so 900 by 860 shrinks on a
    // small screen.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        size = size.boundedTo(s->availableGeometry().size() * 0.9);
    resize(size);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::applyLanguage()
{
    setWindowTitle(PrintCaption(m_app, "Form", "Preview and Print"));
    m_scaleLabel->setText(PrintCaption(m_app, "Label1", "Scale"));
    printingLabel->setText(PrintCaption(m_app, "Label2", "Printing..."));
    m_pageWord->setText(PrintCaption(m_app, "Label3", "page"));
    printButton->setText(PrintCaption(m_app, "Button1", "Print"));
    cancelButton->setText(PrintCaption(m_app, "Button2", "Cancel"));
    pdfButton->setText(PrintCaption(m_app, "Button3", "Export PDF..."));
}

// A null report leaves the dialog without pages. The layout and name go on the printer before
// updatePreview, so the preview pages have the report's paper and margins. The scale is then set
// again and page 1 is shown.
void ReportPreview::setReport(std::unique_ptr<PrintableReport> report)
{
    m_report = std::move(report);
    if (!m_report)
        return;
    ApplyReportPage(m_printer, m_report->pageLayout());
    m_printer.setDocName(m_report->title());
    previewWidget->updatePreview();
    setScale(m_scale);
    showPage(1);
}

// Called by the preview widget with its own printer, which is m_printer; with no report the
// preview stays empty.
void ReportPreview::paintPages(QPrinter* printer)
{
    if (!m_report)
        return;
    QPainter painter(printer);
    m_report->paint(*printer, painter);
}

int ReportPreview::currentPage() const
{
    return previewWidget->currentPage();
}

int ReportPreview::pageCount() const
{
    return previewWidget->pageCount();
}

// Pages outside 1 to the page count are ignored. For example, Back on page 1 asks for page 0 and
// nothing happens.
void ReportPreview::showPage(int page)
{
    if (page < 1 || page > pageCount())
        return;
    previewWidget->setCurrentPage(page);
    updatePageLabels();
}

void ReportPreview::updatePageLabels()
{
    pageLabel->setText(QString::number(currentPage()));
    pageCountLabel->setText(QString::number(pageCount()));
    backButton->setEnabled(currentPage() > 1);
    nextButton->setEnabled(currentPage() < pageCount());
    // The box text is put back only while no rejected text waits for correction and the user is
    // not typing in it.
    if (!m_scaleInvalid && !scaleBox->lineEdit()->hasFocus())
        scaleBox->setCurrentText(QString::number(m_scale));
}

void ReportPreview::setScale(int percent)
{
    m_scale = percent;
    // The zoom mode is set back to custom first, so the factor also applies when the widget had
    // another zoom mode.
    previewWidget->setZoomMode(QPrintPreviewWidget::CustomZoom);
    previewWidget->setZoomFactor(percent / 100.0);
    scaleBox->setCurrentText(QString::number(percent));
}

// Accepts a whole number with an optional trailing per cent sign, so "150 %" is cut to "150 " and
// trimmed to 150. Text that is not a number marks the scale invalid and keeps the focus in the
// box. A number outside 2 to 999 is still applied at the nearest bound, so 1500 shows as 999 and 0
// as 2. The message is then shown and false is returned.
bool ReportPreview::checkScale()
{
    QString text = scaleBox->currentText().trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    const int typed = text.trimmed().toInt(&ok);
    const Messenger messenger(m_app.prompter(), m_app.store.messages);
    if (!ok) {
        m_scaleInvalid = true;
        messenger.show(67, MessageIcon::Stop);
        scaleBox->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_scaleInvalid = false;
    const int bounded = qBound(2, typed, 999);
    setScale(bounded);
    if (bounded != typed) {
        messenger.show(41, MessageIcon::Stop);
        scaleBox->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool ReportPreview::print()
{
    if (!m_report)
        return false;
    // Without a printer, the user may take a PDF file instead. It counts as printed only when a
    // file was written.
    if (!m_printerInstalled()) {
        if (OfferPdfInstead(m_app))
            return !exportPdf().isEmpty();
        return false;
    }
    printingLabel->show();
    // Painting blocks the event loop, so the label is repainted at once to be seen while it lasts.
    printingLabel->repaint();
    printButton->setEnabled(false);
    // The report's layout and name are put on the printer again before painting.
    ApplyReportPage(m_printer, m_report->pageLayout());
    m_printer.setDocName(m_report->title());
    QPainter painter;
    const bool started = painter.begin(&m_printer);
    if (started) {
        m_report->paint(m_printer, painter);
        painter.end();
    }
    printingLabel->hide();
    printButton->setEnabled(true);
    // The label and button are restored first, then the failure message is shown.
    if (!started)
        Messenger(m_app.prompter(), m_app.store.messages).show(19, MessageIcon::Stop);
    return started;
}

QString ReportPreview::pdfBaseName() const
{
    return m_report ? m_report->title() : QString();
}

QString ReportPreview::exportPdf()
{
    if (!m_report)
        return {};
    // The save dialog is captioned from the button text without its mnemonic and dots, and the
    // file name is suggested from the report title.
    const std::optional<QString> path = ChoosePdfPath(m_app, m_chooser, plainCaption(pdfButton->text()), pdfBaseName());
    if (!path)
        return {};
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor lasts only for the write and is restored before any message appears.
    const PdfResult r = WriteReportPdf(*m_report, *path);
    QGuiApplication::restoreOverrideCursor();
    if (!r.ok) {
        m_app.prompter().tell(m_app.store.messages.caption(), r.error, MessageIcon::Warning);
        return {};
    }
    return *path;
}

// Esc goes through close(), so closing by keyboard meets the same scale check as the close box.
void ReportPreview::reject()
{
    close();
}

void ReportPreview::closeEvent(QCloseEvent* event)
{
    // A refused scale keeps the dialog open. Otherwise the dialog ends as rejected, which also
    // ends exec().
    if (!m_checks->runGuarded([this] { return checkScale(); })) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

bool ReportPreview::event(QEvent* event)
{
    // Other code can react to the dialog becoming the active window; the event is still handled as
    // usual.
    if (event->type() == QEvent::WindowActivate)
        Q_EMIT windowActivated();
    return QDialog::event(event);
}

} // namespace tarvel::gui
