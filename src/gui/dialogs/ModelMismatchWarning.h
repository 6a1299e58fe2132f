#pragma once

#include <QDialog>

namespace tarvel {
class IniFile;
}

namespace tarvel::gui {

// The export warning: the connected inverter is not the selected model. "OK"
// exports anyway, "CANCEL" stops the export.
class ModelMismatchWarning : public QDialog {
    Q_OBJECT
public:
    // Texts from section "Download_M" of `language`, width from "EXP" of section "Msg_W" of `settings`.
    ModelMismatchWarning(const IniFile& language, const IniFile& settings, QWidget* parent = nullptr);

    QString titleText() const;
    QStringList lineTexts() const; // "Memo2" .. "Memo7" in key order

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStringList m_texts; // "Memo1" .. "Memo7"
};

} // namespace tarvel::gui
