#pragma once

// A small program folder in a temporary directory, for loading tests:
//
//   MiniModel m;                                  // type "MINI", CPU "1.00", capacity "-2A01"
//   m.setDefinitions({"0000,0,10,P0000,A00,Hz,2,0,0,100,0,0,#.#,10,-,0,1", ...});
//   m.write();
//   AppContext ctx(m.dir(), prompter);
//
// Every file can be replaced or removed before write().

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tarvel::test {

class MiniModel {
public:
    MiniModel();

    QString dir() const { return m_dir.path(); }
    QString modelDir() const;
    QString type = QStringLiteral("MINI");
    QString cpu = QStringLiteral("1.00");
    QString capacity = QStringLiteral("-2A01");
    bool writeDefinitionFile = true;
    bool writeCapacityFile = true;

    void setDefinitions(const QStringList& lines) { m_definitions = lines; }
    void setCapacityLines(const QStringList& lines) { m_capacity = lines; }
    void setInfo(const QString& text) { m_info = text; }
    void setLanguage(const QString& text) { m_language = text; }
    void setSettings(const QString& text) { m_settings = text; }

    // Writes everything; a file whose text is null is not written.
    void write();
    static void writeFile(const QString& path, const QByteArray& bytes);

    static QStringList defaultDefinitions();
    static QString englishMessages();

private:
    QTemporaryDir m_dir;
    QStringList m_definitions;
    QStringList m_capacity;
    QString m_info;
    QString m_language;
    QString m_settings;
};

} // namespace tarvel::test
