#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QWidget>

namespace tarvel::gui {

// The page setup's picture of the page: the paper in its orientation with the
// margins drawn as dashed lines, to scale.
class PagePicture : public QWidget {
    Q_OBJECT
public:
    explicit PagePicture(QWidget* parent = nullptr);

    // Paper size and margins in millimetres, the paper already turned.
    void setPage(const QSizeF& paper, const QMarginsF& margins);
    QSizeF paper() const { return m_paper; }
    QMarginsF margins() const { return m_margins; }

    QSize sizeHint() const override { return QSize(120, 120); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF m_paper{210, 297};
    QMarginsF m_margins{10, 10, 10, 10};
};

} // namespace tarvel::gui
