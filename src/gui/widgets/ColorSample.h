#pragma once

#include <QFrame>

namespace tarvel::gui {

// A colour field of the options: a sample whose double click opens the colour
// dialog. Colours are kept the way the settings file stores them: blue x 65536
// + green x 256 + red.
class ColorSample : public QFrame {
    Q_OBJECT
public:
    explicit ColorSample(QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int bgr);

    static QColor toColor(int bgr);
    static int fromColor(const QColor& color);

Q_SIGNALS:
    void valueChanged(int bgr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_value = 0xFFFFFF;
};

} // namespace tarvel::gui
