#pragma once

// Reads a PDF back with poppler's tools, as a reader of the file sees it:
//
//   if (!PdfTools::available()) GTEST_SKIP() << PdfTools::missing();
//   const PdfText pdf = PdfText::read(path);     // pdf.pages.at(0): text of page 1
//   const QImage page = PdfText::picture(path, 1, 50);

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace tarvel::test {

struct PdfText {
    QStringList pages; // text of each page, its layout kept
    QString info;      // what pdfinfo says

    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
    }
    static const char* missing() { return "pdftotext and pdftoppm are missing (package poppler-utils)"; }

    static QByteArray run(const QString& program, const QStringList& arguments)
    {
        QProcess p;
        p.start(program, arguments);
        p.waitForFinished(60000);
        return p.readAllStandardOutput();
    }

    static PdfText read(const QString& path)
    {
        PdfText t;
        const QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"), {"-layout", path, "-"}));
        t.pages = text.split(QLatin1Char('\f'));
        if (!t.pages.isEmpty() && t.pages.last().trimmed().isEmpty())
            t.pages.removeLast();
        t.info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
        return t;
    }

    // A page as a picture, `dpi` dots per inch.
    static QImage picture(const QString& path, int page, int dpi)
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("page"));
        run(QStringLiteral("pdftoppm"), {"-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l",
                                         QString::number(page), "-singlefile", path, base});
        return QImage(base + QStringLiteral(".png"));
    }

    QString all() const { return pages.join(QLatin1Char('\n')); }
    // The text lines of a page that hold `word` as a word of their own.
    int linesWith(int page, const QString& word) const
    {
        int n = 0;
        for (const QString& line : pages.value(page).split(QLatin1Char('\n')))
            if (line.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(word))
                ++n;
        return n;
    }
};

} // namespace tarvel::test
