#include "app/MeasureForm.h"
#include "calc/ExactVolume.h"
#include "core/RowTexts.h"
#include "core/Rs.h"
#include "fit/AcceptanceReport.h"
#include "gauge/WritePreparation.h"
#include "tests/app/MainWindowHarness.h"
#include "tests/app/ScriptedDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A filling of a tank with spherical ends (H 2400, L 3000, L1 800) read by a gauge whose zero
// sits 20 mm above the bottom, as two spreadsheet columns with decimal commas.
QString FillingText(int count) {
    const auto shape = ShapeOf(2, 2400, 3000, 800, 0);
    QString text = QStringLiteral("Уровень\tОбъем\n");
    for (int i = 0; i < count; ++i) {
        const double t = shape->maxLevel * (0.03 + 0.94 * i / (count - 1));
        const double volume = ExactLevelVolume(*shape, t) * (1 + 0.0003 * std::sin(5.0 * i));
        text += QString::number(t - 20, 'f', 1).replace('.', ',') + '\t' +
                QString::number(volume, 'f', 6).replace('.', ',') + '\n';
    }
    return text;
}

class MeasureWindowTest : public ::testing::Test {
protected:
    MeasureWindowTest()
        : harness_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        harness_.UseShippedCatalogue("RU");
        harness_.configure = [this](AppEnvironment& env) {
            env.dialogs = &dialogs_;
        };
        harness_.Open(',');
        window_ = harness_.form->measureWindow();
        window_->show();
    }
    ~MeasureWindowTest() override { window_->hide(); }

    template <typename T = QPushButton>
    T* W(const char* name) {
        T* widget = window_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        W("PasteButton")->click();
    }
    void ChooseType(int code) {
        W<QComboBox>("FitTypeCombo")
            ->setCurrentIndex(harness_.form->application().TypeIndexOfCode(code));
    }
    const std::vector<RecordingMessageService::Box>& Boxes() const {
        return harness_.messages.boxes;
    }

    ScriptedDialogs dialogs_;
    MainWindowHarness harness_;
    TMeasureForm* window_ = nullptr;
};

} // namespace

TEST_F(MeasureWindowTest, PastedPointsGiveTheTankItsTableAndTheTablePassesTheCheck) {
    Paste(FillingText(30));
    auto* grid = W<QTableWidget>("Points");
    ASSERT_EQ(grid->rowCount(), 30);
    EXPECT_EQ(grid->item(0, 1)->text(), "52"); // 3 % of 2400 mm, less the 20 mm offset

    ChooseType(2);
    W<QCheckBox>("HoldLevelOffset")->setChecked(false);
    W("FitButton")->click();
    ASSERT_TRUE(Boxes().empty()) << Boxes().front().text.toStdString();
    EXPECT_TRUE(W<QLabel>("ResultHeight")->text().contains("±"));
    EXPECT_TRUE(W<QLabel>("ResultTilt")->text().isEmpty()); // a held value has no result
    EXPECT_FALSE(W<QLabel>("FitSummary")->text().isEmpty());
    EXPECT_FALSE(W<QLabel>("FitSummary")->text().contains("\n")) << "a model that fits";
    EXPECT_FALSE(grid->item(29, 3)->text().isEmpty()); // every point's residual
    // and the expanded uncertainty of the fitted volume there
    EXPECT_GT(grid->item(29, 5)->text().replace(',', '.').toDouble(), 0);
    // The points on the graph sit at the tank's levels: the fitted offset added.
    const QList<QPointF> onCurve = window_->PointsOnTheCurve();
    ASSERT_EQ(onCurve.size(), 30);
    EXPECT_NEAR(onCurve[0].x(), grid->item(0, 1)->text().replace(',', '.').toDouble() + 20, 1.0);

    // To the main window, with a 1 mm step and the correction by the residuals.
    harness_.Find<QLineEdit>("DimEdit4")->setText("1");
    W<QCheckBox>("CorrectCheck")->setChecked(true);
    ASSERT_TRUE(W("ApplyButton")->isEnabled());
    W("ApplyButton")->click();
    EXPECT_FALSE(window_->isVisible());
    TMainForm& form = *harness_.form;
    EXPECT_EQ(harness_.Find<QComboBox>("TypeCombo")->currentIndex(),
              form.application().TypeIndexOfCode(2));
    EXPECT_NEAR(harness_.Find<QLineEdit>("DimEdit1")->text().replace(',', '.').toDouble(), 2400,
                10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsBusy(); }, 30000));
    EXPECT_GT(form.application().table().RowCount(), 2400);
    // The table carries its uncertainty: every row's, and the largest for the documents.
    const CalibrationTable& table = form.application().table();
    EXPECT_EQ(table.Uncertainties().size(), std::size_t(table.RowCount()));
    ASSERT_TRUE(table.Header().origin.expandedUncertainty);
    EXPECT_GT(table.Header().origin.expandedUncertainty->cubicMetres, 0);
    EXPECT_LT(table.Header().origin.expandedUncertainty->percentOfFull, 1);

    window_->show();
    W<QLineEdit>("ToleranceEdit")->setText("0,5 л");
    W("CheckButton")->click();
    ASSERT_TRUE(Boxes().empty()) << Boxes().front().text.toStdString();
    EXPECT_EQ(W<QLabel>("CheckSummary")->text(),
              QString::fromStdString(rs::Format(rs::Id::CheckAllPassed, {std::int64_t{30}})));
    EXPECT_EQ(grid->item(5, 8)->text(), QString::fromStdString(rs::Text(rs::Id::CheckPointPassed)));

    // The check as a PDF file.
    const QString pdf = QString::fromStdString((harness_.dir.path() / "check.pdf").string());
    dialogs_.files.push_back(Dialogs::FileChoice{pdf, 1});
    ASSERT_TRUE(W("PdfButton")->isEnabled());
    W("PdfButton")->click();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4) == "%PDF");

    // The fitted table can be written: the write reads the fields by the same rule as the
    // calculation (a fitted height may have decimals; the write's own tests take those).
    auto field = [&](const char* name) {
        return harness_.Find<QLineEdit>(name)->text().toStdString();
    };
    TankFields fields;
    fields.texts.height = field("DimEdit1");
    fields.texts.fullVolume = field("DimEdit5");
    const auto prepared = gauge::PrepareWrite(form.application().WriteInputsFor(fields));
    EXPECT_TRUE(prepared.data) << prepared.message;

    // "Рассчитать" again with the fields as they are keeps the correction ...
    const std::vector<TableRow> corrected = rowtext::Rows(form.application().table());
    harness_.Find<QAction>("Create")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsBusy(); }, 30000));
    EXPECT_TRUE(rowtext::Rows(form.application().table()) == corrected);
    EXPECT_NE(form.statusBar()->currentMessage().toStdString(),
              rs::Text(rs::Id::StatusCorrectionDropped));
    // ... and the check of the table before it no longer stands.
    EXPECT_TRUE(W<QLabel>("CheckSummary")->text().isEmpty());
    EXPECT_FALSE(W("PdfButton")->isEnabled());
    EXPECT_FALSE(W("PrintButton")->isEnabled());
    EXPECT_TRUE(grid->item(5, 8) == nullptr || grid->item(5, 8)->text().isEmpty());

    // A changed dimension drops the correction, and the status bar says so.
    harness_.Find<QLineEdit>("DimEdit1")->setText("2500");
    harness_.Find<QAction>("Create")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsBusy(); }, 30000));
    EXPECT_EQ(form.statusBar()->currentMessage().toStdString(),
              rs::Text(rs::Id::StatusCorrectionDropped));
}

TEST_F(MeasureWindowTest, WrongInputIsRefusedAndChangesNothing) {
    Paste("100\t1,5\n200\t3,5\n");
    ChooseType(2);
    W("FitButton")->click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(
        Boxes()[0].text.toStdString(),
        rs::Format(rs::Id::FitTooFewPoints, {std::int64_t{3}, std::int64_t{4}, std::int64_t{2}}));
    EXPECT_TRUE(W<QLabel>("ResultHeight")->text().isEmpty());
    EXPECT_FALSE(W("ApplyButton")->isEnabled());

    // A held value that is no number sends the user to it.
    W<QCheckBox>("HoldHeight")->setChecked(true);
    W<QLineEdit>("ValueHeight")->setText("2x");
    W("FitButton")->click();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text.toStdString(), rs::Format(rs::Id::NotANumber, {std::string("2x")}));

    // A cell that is not a number names its point.
    auto* grid = W<QTableWidget>("Points");
    grid->item(1, 2)->setText("много");
    W("CheckButton")->click();
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[2].text.toStdString(),
              rs::Format(rs::Id::PointCellInvalid, {std::int64_t{2}}));

    // A tolerance that is neither a share nor litres.
    grid->item(1, 2)->setText("3,5");
    W<QLineEdit>("ToleranceEdit")->setText("пять");
    W("CheckButton")->click();
    ASSERT_EQ(Boxes().size(), 4u);
    EXPECT_EQ(Boxes()[3].text.toStdString(), rs::Text(rs::Id::ToleranceInvalid));

    // Switched-off points take no part: two of three points on leave too few again.
    Paste("300\t5,5\n");
    ASSERT_EQ(grid->rowCount(), 3);
    grid->item(0, 0)->setCheckState(Qt::Unchecked);
    const auto points = window_->Points();
    ASSERT_TRUE(points);
    EXPECT_FALSE((*points)[0].enabled);
    EXPECT_TRUE((*points)[2].enabled);
}

TEST_F(MeasureWindowTest, AModelThatDoesNotDescribeThePointsIsSaidSo) {
    Paste(FillingText(30));
    ChooseType(0); // flat ends for a tank with spherical ones
    W<QCheckBox>("HoldLevelOffset")->setChecked(false);
    W("FitButton")->click();
    ASSERT_TRUE(Boxes().empty()) << Boxes().front().text.toStdString();
    const QString summary = W<QLabel>("FitSummary")->text();
    const QString lack = QString::fromStdString(rs::Text(rs::Id::FitLackOfFit));
    EXPECT_TRUE(summary.contains(lack.left(lack.indexOf(QStringLiteral("%s")))))
        << summary.toStdString();
}
