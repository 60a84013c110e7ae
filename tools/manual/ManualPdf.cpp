// livex-manual-pdf SOURCE.md BASE_DIR OUT.pdf: the manual from its Markdown source into an A4
// PDF with numbered pages. Pictures are named in the source relative to BASE_DIR; a missing
// one fails the build rather than leaving a hole in the manual.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <cstdio>

namespace {

// Widest picture on the page, in the document's pixels (the text width of A4 with 20 mm
// margins at 96 pixels per inch).
constexpr double kMaxPictureWidth = 620;

// The targets of every "![text](target)" of the source.
QStringList PictureTargets(const QString& markdown) {
    QStringList targets;
    for (qsizetype at = markdown.indexOf("!["); at >= 0; at = markdown.indexOf("![", at + 2)) {
        const qsizetype open = markdown.indexOf("](", at);
        const qsizetype close = open < 0 ? -1 : markdown.indexOf(')', open);
        if (close > open && !markdown.mid(at, open - at).contains('\n'))
            targets << markdown.mid(open + 2, close - open - 2).trimmed();
    }
    return targets;
}

// Pictures wider than the page are drawn at the page's width.
void FitPictures(QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QImage picture =
                document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            if (picture.width() <= kMaxPictureWidth)
                continue;
            image.setWidth(kMaxPictureWidth);
            image.setHeight(picture.height() * kMaxPictureWidth / picture.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

// Room between headings, paragraphs and pictures; code that wraps instead of running off the
// page; tables with padded cells.
void DressForPrint(QTextDocument& document) {
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        const int heading = format.headingLevel();
        format.setTopMargin(heading == 1 ? 0 : heading > 0 ? 14 : format.topMargin());
        format.setBottomMargin(heading > 0 ? 6 : 5);
        format.setNonBreakableLines(false);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (table == nullptr)
            continue;
        QTextTableFormat format = table->format();
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setCellPadding(3);
        format.setCellSpacing(0);
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(Qt::gray);
        format.setBottomMargin(6);
        table->setFormat(format);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "Usage: livex-manual-pdf SOURCE.md BASE_DIR OUT.pdf\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "livex-manual-pdf: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());
    const QString baseDir = QString::fromLocal8Bit(argv[2]);

    QTextDocument document;
    document.setDefaultFont(QFont("Liberation Sans", 10));
    for (const QString& target : PictureTargets(markdown)) {
        const QImage picture(baseDir + '/' + target);
        if (picture.isNull()) {
            std::fprintf(stderr, "livex-manual-pdf: picture %s is missing\n", qPrintable(target));
            return 1;
        }
        document.addResource(QTextDocument::ImageResource, QUrl(target), picture);
    }
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    FitPictures(document);
    DressForPrint(document);

    // Written beside the target and put in its place once complete.
    const QString target = QString::fromLocal8Bit(argv[3]);
    const QString partial = target + ".partial";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(partial);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    printer.setDocName(QFileInfo(target).completeBaseName());
    document.print(&printer);
    if (!printer.isValid() || QFileInfo(partial).size() == 0) {
        std::fprintf(stderr, "livex-manual-pdf: %s was not written\n", qPrintable(target));
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        std::fprintf(stderr, "livex-manual-pdf: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}
