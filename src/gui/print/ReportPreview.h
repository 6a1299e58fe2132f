#pragma once

#include "print/PdfExport.h"
#include "print/PrintableReport.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QToolButton;

namespace tarvel {
class AppContext;
}

namespace tarvel::gui {

class FieldCheckFilter;

// "Preview and Print": the pages of a report with page navigation, a scale
// box (25 to 200 per cent, or typed from 2 to 999), "Print" on the current
// printer, "Export PDF..." and "Cancel".
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(AppContext& app, QPrinter& printer, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Shows the report's pages from page 1.
    void setReport(std::unique_ptr<PrintableReport> report);
    const PrintableReport* printable() const { return m_report.get(); }

    int currentPage() const;
    int pageCount() const;
    void showPage(int page);
    // The scale as the box shows it, in per cent.
    int scale() const { return m_scale; }
    // The typed scale's check: false when it was refused (the message was shown).
    bool checkScale();
    void applyLanguage();

    // "Print": the whole report on the current printer; without a printer the
    // offer of a PDF file. True when it was printed or written.
    bool print();
    // "Export PDF...": the path written, empty when nothing was written.
    QString exportPdf();

    void setSaveChooser(SaveChooser chooser) { m_chooser = std::move(chooser); }
    void setPrinterCheck(std::function<bool()> installed) { m_printerInstalled = std::move(installed); }

    QToolButton* backButton = nullptr;
    QToolButton* nextButton = nullptr;
    QLabel* pageLabel = nullptr;
    QLabel* pageCountLabel = nullptr;
    QComboBox* scaleBox = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* pdfButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QLabel* printingLabel = nullptr;
    QPrintPreviewWidget* previewWidget = nullptr;

Q_SIGNALS:
    void windowActivated();

public Q_SLOTS:
    void reject() override; // Esc closes like the close box

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // The file name an export suggests.
    virtual QString pdfBaseName() const;

    AppContext& m_app;

private:
    void paintPages(QPrinter* printer);
    void updatePageLabels();
    void setScale(int percent);

    QPrinter& m_printer;
    std::unique_ptr<PrintableReport> m_report;
    FieldCheckFilter* m_checks;
    QLabel* m_scaleLabel = nullptr;
    QLabel* m_pageWord = nullptr;
    SaveChooser m_chooser;
    std::function<bool()> m_printerInstalled;
    int m_scale = 100;
    bool m_scaleInvalid = false;
};

} // namespace tarvel::gui
