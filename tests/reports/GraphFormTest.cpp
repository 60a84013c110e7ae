/*
 * Drives the chart window TGraphForm through its widgets and checks what a user would see.
 * FillSeries turns a calibration table into the curve and scales the axes; a pointer position over
 * the plot is then turned into a level, the table's volume at that level, a status bar text and a
 * mark on the curve. Tests that use plot positions fill the form, show it and wait until it is
 * exposed before they ask for the plot area, because the layout settles only then. Pointer moves
 * go either straight to ChartMouseMove in chart coordinates or as mouse events through the
 * viewport.
 */
#include "core/NumberText.h"
#include "reports/GraphReadout.h"
#include "reports/graph_form.h"
#include "tests/common/TestTables.h"
#include "tests/reports/WidgetApp.h"

#include <QChartView>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QStatusBar>
#include <QTest>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

// Both locales are given outright, so the expected digit grouping and decimal sign do not depend
// on the machine's settings.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kRussian(QLocale::Russian, QLocale::Russia);

// A table of `rows` points `step` mm apart; point i holds 25 × i² m³.
CalibrationTable Table(int rows, float step, std::vector<double> levels = {}) {
    std::vector<TablePoint> points;
    for (int i = 0; i < rows; ++i) {
        // Levels that are given replace the regular grid. The list must then hold at least `rows`
        // entries, as the index is not checked.
        const double level = levels.empty() ? double(step) * i : levels[std::size_t(i)];
        points.push_back({level, 25.0 * i * i});
    }
    TableHeader header;
    header.step = step;
    // The header's limits are taken from the last point, so `rows` must be at least 1: back() on
    // an empty vector is undefined.
    header.maxLevel = static_cast<float>(points.back().level);
    header.fullVolume = static_cast<float>(points.back().volume);
    header.percentBase = points.back().volume;
    return TableOfPoints(points, header);
}

class GraphFormTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is made, and the fixture is
    // constructed before the test body creates its form.
    GraphFormTest() { App(); }

    QString Readout(const TGraphForm& form) {
        // The status bar is found by its object name, so renaming it in the form breaks every
        // readout check.
        return form.findChild<QStatusBar*>(QStringLiteral("StatusBar"))->currentMessage();
    }

    // Where a point of the chart lies in the chart view's viewport.
    QPoint InViewport(const TGraphForm& form, const QPointF& inChart) {
        // Goes from chart to scene to viewport coordinates. The result is in whole pixels, so a
        // position sent this way can be off by a fraction of a pixel.
        return form.Chart()->mapFromScene(form.Chart()->chart()->mapToScene(inChart));
    }

    void MoveTo(const TGraphForm& form, const QPoint& position) {
        // A chart view gets its mouse events through its viewport, so the event goes there and not
        // to the view. sendEvent returns after the event is handled, so the readout can be read at
        // once.
        QWidget* viewport = form.Chart()->viewport();
        QMouseEvent move(QEvent::MouseMove, QPointF(position),
                         QPointF(viewport->mapToGlobal(position)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
};

} // namespace

TEST_F(GraphFormTest, OnePointPerRowAtTheStepLevels) {
    TGraphForm form(kEnglish);
    const CalibrationTable table = Table(11, 2.5f);
    form.FillSeries(table);
    const QList<QPointF> points = form.Series()->points();
    ASSERT_EQ(points.size(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_DOUBLE_EQ(points[i].x(), 2.5 * i);
        EXPECT_DOUBLE_EQ(points[i].y(), 25.0 * i * i);
    }
}

TEST_F(GraphFormTest, EachPointAtItsRowsOwnLevel) {
    // Opened from a file whose points start at 5 mm, with its last row off the grid.
    const CalibrationTable table = Table(4, 10.0f, {5, 15, 25, 30});
    TGraphForm form(kEnglish);
    form.FillSeries(table);
    ASSERT_EQ(form.Series()->count(), 4);
    EXPECT_EQ(form.Series()->at(0), QPointF(5.0, 0.0));
    // The two points rule out different mistakes. Counting i × step would put the first at 0 and
    // not at 5; counting on from the first level would put the last at 5 + 3 × 10 = 35 and not at
    // 30.
    EXPECT_EQ(form.Series()->at(3), QPointF(30.0, 225.0));
}

TEST_F(GraphFormTest, EachShowingReplacesThePoints) {
    TGraphForm form(kEnglish);
    form.FillSeries(Table(11, 10.0f));
    form.FillSeries(Table(11, 10.0f));
    // Points appended to the old ones would give 22 here.
    EXPECT_EQ(form.Series()->count(), 11);

    // A table of one row plots one point at level 0.
    form.FillSeries(Table(1, 10.0f));
    ASSERT_EQ(form.Series()->count(), 1);
    EXPECT_EQ(form.Series()->at(0), QPointF(0.0, 0.0));

    const CalibrationTable full = Table(CalibrationTable::kMaxPoints, 1.0f);
    form.FillSeries(full);
    ASSERT_EQ(form.Series()->count(), CalibrationTable::kMaxPoints);
    // With a step of 1 mm the level equals the index, so the last of kMaxPoints points lies at
    // kMaxPoints - 1 = 25004.
    EXPECT_DOUBLE_EQ(form.Series()->at(CalibrationTable::kMaxPoints - 1).x(), 25004.0);
}

TEST_F(GraphFormTest, AxesCarryTheirTitlesAndSpanThePoints) {
    TGraphForm form(kEnglish);
    form.SetAxisTitles(QStringLiteral("Объем, куб.м"), QStringLiteral("Уровень, мм"));
    form.FillSeries(Table(11, 100.0f));
    const QChart* chart = form.Chart()->chart();
    EXPECT_FALSE(chart->legend()->isVisible());
    const QList<QAbstractAxis*> left = chart->axes(Qt::Vertical);
    const QList<QAbstractAxis*> bottom = chart->axes(Qt::Horizontal);
    ASSERT_EQ(left.size(), 1);
    ASSERT_EQ(bottom.size(), 1);
    EXPECT_EQ(left.first()->alignment(), Qt::AlignLeft);
    EXPECT_EQ(bottom.first()->alignment(), Qt::AlignBottom);
    EXPECT_EQ(left.first()->titleText(), QStringLiteral("Объем, куб.м"));
    EXPECT_EQ(bottom.first()->titleText(), QStringLiteral("Уровень, мм"));
    // The cast is unchecked and holds only while the form uses value axes.
    const auto* levels = static_cast<QValueAxis*>(bottom.first());
    const auto* volumes = static_cast<QValueAxis*>(left.first());
    // Automatic scaling: each axis spans its points.
    EXPECT_EQ(levels->min(), 0.0);
    // Eleven rows 100 mm apart end at 10 × 100 = 1000 mm and 25 × 10² = 2500 m³.
    EXPECT_EQ(levels->max(), 1000.0);
    EXPECT_EQ(volumes->min(), 0.0);
    EXPECT_EQ(volumes->max(), 2500.0);
}

TEST_F(GraphFormTest, ReadoutAtThePlotCornersInBothLocales) {
    const struct {
        QLocale locale;
        const char* origin;
        const char* corner;
    } cases[] = {
        {kEnglish, "Уровень - 0 мм  :  Объем - 0 куб.м\";",
         "Уровень - 1,000 мм  :  Объем - 2,500 куб.м\";"},
        {kRussian, "Уровень - 0 мм  :  Объем - 0 куб.м\";",
         "Уровень - 1\u00a0000 мм  :  Объем - 2\u00a0500 куб.м\";"},
    };
    for (const auto& c : cases) {
        TGraphForm form(c.locale);
        form.FillSeries(Table(11, 100.0f));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Levels 0 … 1000 mm and volumes 0 … 2500 m³ fill the plot area exactly.
        const QRectF plot = form.Chart()->chart()->plotArea();
        // Called directly with chart coordinates, so the corners are hit exactly, without rounding
        // to pixels. At the right edge the table's volume is 2500, the top of the axis, so level
        // and volume both reach their ends in one corner.
        form.ChartMouseMove(plot.bottomLeft());
        EXPECT_EQ(Readout(form), QString::fromUtf8(c.origin));
        form.ChartMouseMove(plot.topRight());
        EXPECT_EQ(Readout(form), QString::fromUtf8(c.corner));
    }
}

TEST_F(GraphFormTest, PointerOverThePlotWritesTheReadoutAndOutsideKeepsIt) {
    TGraphForm form(kRussian);
    form.FillSeries(Table(11, 100.0f));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRectF plot = form.Chart()->chart()->plotArea();

    MoveTo(form, InViewport(form, plot.center()));
    const QString inside = Readout(form);
    // Group 1 is the whole part of the level, which needs no grouping near 500. The volume may
    // carry one group of thousands, set off by a no-break space, and both numbers may have up to
    // three decimals.
    const QRegularExpression pattern(QString::fromUtf8(
        "^Уровень - (\\d+)(,\\d{1,3})? мм  :  Объем - (\\d+\\x{a0})?\\d+(,\\d{1,3})? куб\\.м\";$"));
    EXPECT_TRUE(pattern.match(inside).hasMatch()) << inside.toStdString();
    // The middle of 0 … 1000 mm, to a pixel.
    const int level = pattern.match(inside).captured(1).toInt();
    // The window is 494 pixels wide when made, so at that width one pixel is more than 2 mm of
    // level. The tolerance covers the rounding to whole pixels.
    EXPECT_NEAR(level, 500, 10) << inside.toStdString();

    // Over the axis labels and the margins nothing changes.
    for (const QPoint outside :
         {QPoint(2, 2), InViewport(form, plot.bottomLeft()) + QPoint(-20, 20)}) {
        MoveTo(form, outside);
        EXPECT_EQ(Readout(form), inside);
    }
    // A new showing keeps the last readout until the pointer moves over the plot.
    form.FillSeries(Table(5, 10.0f));
    EXPECT_EQ(Readout(form), inside);
}

TEST_F(GraphFormTest, TheReadoutGivesTheTablesVolumeAtThePointersLevelAndMarksIt) {
    TGraphForm form(kEnglish);
    form.FillSeries(Table(11, 100.0f)); // 25 × i² m³ at 100 × i mm
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRectF plot = form.Chart()->chart()->plotArea();
    // A quarter of the way along, high above the curve.
    form.ChartMouseMove(QPointF(plot.left() + plot.width() / 4, plot.top() + 5));
    ASSERT_EQ(form.Marker()->count(), 1);
    const QPointF marked = form.Marker()->at(0);
    EXPECT_NEAR(marked.x(), 250, 10);
    // Between the rows at 200 mm (100 m³) and 300 mm (225 m³).
    EXPECT_NEAR(marked.y(), 100 + 125 * (marked.x() - 200) / 100, 1e-9);
    EXPECT_EQ(Readout(form), "Уровень - " + FormatAxisValue(marked.x(), kEnglish) +
                                 " мм  :  Объем - " + FormatAxisValue(marked.y(), kEnglish) +
                                 " куб.м\";");
    form.FillSeries(Table(3, 10.0f)); // a new curve drops the old mark
    EXPECT_EQ(form.Marker()->count(), 0);
}

TEST_F(GraphFormTest, EscapeClosesTheWindow) {
    TGraphForm form(kEnglish);
    form.FillSeries(Table(3, 10.0f));
    // open() returns at once, whereas exec() would block until the window closes and the key below
    // could never be sent.
    form.open();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(GraphFormTest, WindowTextComesFromTheForm) {
    TGraphForm form(kEnglish);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("График градуировки резервуара"));
    // Checked before the form is shown, so this is the size the form itself sets.
    EXPECT_EQ(form.size(), QSize(494, 375));
}
