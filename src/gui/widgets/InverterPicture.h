#pragma once

#include <QWidget>

namespace tarvel::gui {

// The start window's picture: the front of an inverter with its LED display
// and operation panel.
class InverterPicture : public QWidget {
    Q_OBJECT
public:
    explicit InverterPicture(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {190, 273}; }
    // What the LED display shows, e.g. the selected type's series.
    void setDisplayText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_display = QStringLiteral("50.00");
};

} // namespace tarvel::gui
