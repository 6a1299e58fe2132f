#pragma once

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace tarvel::gui {

// A report that can be previewed, printed and written to PDF: the same pages
// on every device.
class PrintableReport {
public:
    virtual ~PrintableReport() = default;
    virtual QString title() const = 0;
    virtual QPageLayout pageLayout() const = 0;
    // Draws every page on a device whose page layout is set; the number of pages.
    virtual int paint(QPagedPaintDevice& device, QPainter& painter) const = 0;
};

} // namespace tarvel::gui
