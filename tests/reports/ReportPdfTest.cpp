/*
 * Prints whole reports to PDF files in a temporary folder and reads them back with pdftotext, so
 * the checks see what a reader of the file would. Where that tool is missing, the tests that need
 * it print first and are then skipped. One test makes a print fail part of the way to show that an
 * earlier file survives, and the last looks at the font that keeps the columns aligned.
 */
#include "reports/ReportPdf.h"

#include "tests/common/TestTables.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Qt allows one application object in a process and goes on using argc and argv, so all of them
// are static and later calls return the same object.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "report_print_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// A table of `rows` points 10 mm apart; point i holds i × 0.25 m³.
CalibrationTable Table(int rows) {
    return TableOfSteps(rows, 10.0f, [](int i) { return 0.25 * i; });
}

ReportInputs Inputs(const CalibrationTable& table, char separator) {
    ReportInputs inputs;
    inputs.details = {"ООО Ромашка", "УЗК-400", "A-17", false};
    inputs.tank = {"Цилиндр", "2000", "6000", "150", "50", "цилиндрическая", "плоские"};
    inputs.table = &table;
    inputs.decimalSeparator = separator;
    return inputs;
}

// The pages of a PDF as pdftotext lays them out; nothing when pdftotext is missing.
std::optional<QStringList> PdfPages(const QString& fileName) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    // With -layout the columns keep their places and a table row stays one line; the final "-"
    // sends the text to standard output.
    process.start(tool, {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(60000));
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // one. It is dropped to make the size of the list the number of pages.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The words of a line between its rules, e.g. {"10", "0.250", "0.6", "730", ...}.
QStringList Cells(const QString& line) {
    // Bars and blanks both separate, so an empty half adds no words: a full row gives 6, a row
    // with only its left half gives 3.
    return line.split(QRegularExpression(QStringLiteral("[|\\s]+")), Qt::SkipEmptyParts);
}

class ReportPdfTest : public ::testing::Test {
protected:
    ReportPdfTest() { App(); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(ReportPdfTest, TitlePageAndNumberedTablePagesReadBack) {
    for (const char separator : {'.', ','}) {
        const CalibrationTable table = Table(300);
        const QString file = dir_.filePath(QStringLiteral("report%1.pdf").arg(separator));
        std::vector<std::pair<int, int>> progress;
        ASSERT_TRUE(PrintReportToPdf(Inputs(table, separator), file, [&](int done, int total) {
            progress.emplace_back(done, total);
        }));
        const std::optional<QStringList> pages = PdfPages(file);
        if (!pages)
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
        ASSERT_GE(pages->size(), 2);

        const QString title = pages->first();
        for (const char* text :
             {"ГРАДУИРОВОЧНАЯ ТАБЛИЦА", "ОРГАНИЗАЦИЯ (ЗАКАЗЧИК): ООО Ромашка",
              "ТИП ДАТЧИКА: УЗК-400", "ЗАВ.№№: A-17", "ОБЪЕМ РЕЗЕРВУАРА: 50 куб.м",
              "ВЫСОТА ДНИЩА: 150 мм", "единства средств измерений", "ИСПОЛНИТЕЛЬ"})
            EXPECT_TRUE(title.contains(QString::fromUtf8(text))) << text;

        // The rows of a column on the first table page give the number of table pages.
        const QStringList firstLines = pages->at(1).split(QChar('\n'));
        int rowsPerColumn = 0;
        // Counts lines that start with a bar and whose first word starts with a digit, which
        // leaves out headings and blank lines. isEmpty() must come before first(), which needs an
        // element.
        for (const QString& line : firstLines)
            rowsPerColumn += line.trimmed().startsWith(QChar('|')) && !Cells(line).isEmpty() &&
                             Cells(line).first().at(0).isDigit();
        ASSERT_GT(rowsPerColumn, 0);
        // Divides by the rows of both columns and rounds up: with 60 rows a column, (300 + 119) /
        // 120 = 3 pages.
        const int tablePages = (300 + 2 * rowsPerColumn - 1) / (2 * rowsPerColumn);
        ASSERT_EQ(pages->size(), tablePages + 1);
        // The last progress call must report everything done, with the title page counted.
        EXPECT_EQ(progress.back(), std::make_pair(tablePages + 1, tablePages + 1));

        for (int p = 1; p <= tablePages; ++p) {
            const QRegularExpression sheet(
                QStringLiteral("Лист\\s+%1\\s+из\\s+%2\\s*\\n").arg(p).arg(tablePages));
            EXPECT_TRUE(pages->at(p).contains(sheet)) << p;
            // pdftotext spaces words by their position, not always by the exact count.
            const QRegularExpression gauge(QStringLiteral("\\nУЗК-400\\s+ЗАВ\\.№№ A-17\\n"));
            EXPECT_TRUE(pages->at(p).contains(gauge)) << p;
        }

        // Level 10 mm is point 1: 0.25 m³ of 74.75 m³, 0.3 %; the right column starts R rows on.
        const QString dot(separator);
        // Point 1 is on the second line of the left column, so its neighbour is point 1 + R: with
        // R = 60 that is 610 mm.
        const QString rightLevel = QString::number(10 * (1 + rowsPerColumn));
        // Without this flag the test would pass if no line matched and the checks in the loop
        // never ran.
        bool found = false;
        for (const QString& line : firstLines) {
            const QStringList cells = Cells(line);
            if (cells.size() == 6 && cells[0] == QStringLiteral("10")) {
                found = true;
                EXPECT_EQ(cells[1], QStringLiteral("0") + dot + QStringLiteral("250"));
                EXPECT_EQ(cells[2], QStringLiteral("0") + dot + QStringLiteral("3"));
                EXPECT_EQ(cells[3], rightLevel);
            }
        }
        EXPECT_TRUE(found) << pages->at(1).toStdString();
    }
}

TEST_F(ReportPdfTest, LastPageEndsInEmptyHalvesBelowTheTopLevel) {
    const CalibrationTable table = Table(7);
    const QString file = dir_.filePath(QStringLiteral("short.pdf"));
    ASSERT_TRUE(PrintReportToPdf(Inputs(table, '.'), file));
    const std::optional<QStringList> pages = PdfPages(file);
    if (!pages)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    ASSERT_EQ(pages->size(), 2);
    EXPECT_TRUE(pages->at(1).contains(QRegularExpression(QStringLiteral("Лист\\s+1\\s+из\\s+1"))));
    int filled = 0;
    int empty = 0;
    for (const QString& line : pages->at(1).split(QChar('\n'))) {
        const QStringList cells = Cells(line);
        // Each half has four bars, so eight mark a full table line. No words means both halves are
        // empty; three with a digit first mean a row on the left only.
        if (line.count(QChar('|')) == 8 && cells.isEmpty())
            ++empty;
        else if (line.count(QChar('|')) == 8 && cells.size() == 3 && cells[0].at(0).isDigit())
            ++filled;
    }
    EXPECT_EQ(filled, 7);
    EXPECT_GT(empty, 0);
}

TEST_F(ReportPdfTest, AFailedPrintKeepsTheFileThatWasThere) {
    const CalibrationTable table = Table(3);
    EXPECT_FALSE(PrintReportToPdf(Inputs(table, '.'),
                                  dir_.filePath(QStringLiteral("missing/folder/report.pdf"))));

    // A full disk: a file-size limit makes the write fail part of the way.
    const QString file = dir_.filePath(QStringLiteral("old.pdf"));
    // The temporary table lives until the end of the full expression, so the address kept by
    // Inputs stays valid for the whole print.
    ASSERT_TRUE(PrintReportToPdf(Inputs(Table(300), '.'), file));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write returns an error that the print can report.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, as a process may raise it again up to the hard limit. The
    // report must be larger than these 4096 bytes for the write to fail.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto printed = PrintReportToPdf(Inputs(table, '.'), file);
    // Limit and signal are restored before any assertion, since a failed ASSERT leaves the test at
    // once and the limit would hold for the rest of the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);
    ASSERT_FALSE(printed);
    EXPECT_EQ(printed.error().id, rs::Id::ReportFileNotWritten);
    EXPECT_NE(printed.error().message.find("old.pdf"), std::string::npos)
        << printed.error().message;
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    // The old file must also be the only one: a failed print leaves no partial or temporary file
    // in the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.pdf")});
}

TEST_F(ReportPdfTest, ReportFontIsFixedPitchAtTenPoints) {
    const QFont font = ReportFont();
    // QFont holds what was asked for, QFontInfo what the system found, so a proportional
    // substitute fails here. Columns padded with spaces line up only in a fixed pitch.
    EXPECT_TRUE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
    EXPECT_EQ(font.pointSize(), 10);
}
