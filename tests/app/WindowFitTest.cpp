// The main window shows what it holds whole: the largest numbers in every field, the widest
// cells of the list view, every description and picture of the catalogue that comes with the
// program.

#include "app/RsQt.h"
#include "tests/app/MainWindowHarness.h"
#include "tests/common/TestTables.h"

#include <QAction>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Whether `widget` lies whole inside every widget that holds it, up to its window.
testing::AssertionResult ShownWhole(const QWidget* widget) {
    // Each holder is checked, not just the nearest, because any of them can clip the widget. The
    // walk ends at the window, since a parent beyond it does not clip it. The result names both
    // widgets when the test fails.
    for (const QWidget* holder = widget->parentWidget(); holder != nullptr;
         holder = holder->parentWidget()) {
        // The widget's rectangle in the holder's own coordinates, in which rect() starts at (0,
        // 0).
        const QRect inHolder(widget->mapTo(holder, QPoint(0, 0)), widget->size());
        if (!holder->rect().contains(inHolder)) {
            return testing::AssertionFailure()
                   << widget->objectName().toStdString() << " is cut off by "
                   << holder->objectName().toStdString();
        }
        if (holder->isWindow())
            break;
    }
    return testing::AssertionSuccess();
}

// The width a line edit gives its text: inside the frame and the text margins, less the two
// pixels it keeps free on either side.
int TextRoom(const QLineEdit* field) {
    // QLineEdit keeps its own initStyleOption protected, so the option is filled here by hand in
    // the same way. The style then gives the contents rectangle that it uses for painting.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    // A field without a frame loses no width to it.
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = field->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                               .marginsRemoved(field->textMargins());
    return contents.width() - 2 * 2;
}

// A line edit scrolls its text unless the text and the cursor after it fit its room.
testing::AssertionResult FitsField(const QLineEdit* field, const QString& text) {
    // The cursor takes one more pixel. In a room of 52 px a text of 51.4 px rounds to 51 and fits
    // with the cursor, while one of 51.6 px rounds to 52 and needs 53.
    const double width = QFontMetricsF(field->font()).horizontalAdvance(text);
    const int room = TextRoom(field);
    if (std::round(width) + 1 <= room)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << field->objectName().toStdString() << ": \"" << text.toStdString() << "\" needs "
           << width << " px, the field gives " << room;
}

// Whether plain word-wrapped text fits a label without being cut above or below.
testing::AssertionResult FitsLabel(const QLabel* label, const QString& text) {
    // The text is wrapped at the label's width, but the rectangle returned may reach beyond the
    // room given. The alignment has to be passed too: centred text that is too tall sticks out
    // above as well as below, and contains() sees both.
    const QRect room = label->contentsRect();
    const QRect needed = QFontMetrics(label->font())
                             .boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text);
    if (room.contains(needed))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "\"" << text.toStdString() << "\" needs " << needed.width() << " x "
           << needed.height() << ", the label gives " << room.width() << " x " << room.height();
}

// The object name of a line edit and the texts it must show without scrolling.
struct FieldCase {
    const char* field;
    QStringList texts;
};

// The largest texts each field can come to show, with either decimal separator.
std::vector<FieldCase> LargestTexts() {
    // Four of the fields can show one of these two messages in place of a number, so the messages
    // have to fit as well. They come from the program's resources, so a changed wording is
    // measured without touching this list.
    const QStringList outside = {RsQ(rs::Id::AboveTable), RsQ(rs::Id::BelowTable)};
    return {
        {"DimEdit1", {"25004", "250040"}}, // the top level at steps of 1 and 10 mm
        {"DimEdit2", {"99999"}},
        {"DimEdit3", {"25004"}},
        {"DimEdit4", {"1000"}},
        {"DimEdit5", {"99999,999", "99999.999", "1767,146"}},
        {"AlphaEdit", {"89,999", "89.999"}},
        {"NumEdit", {"99"}},
        {"CPEdit", QStringList{"100,0", "100.0"} + outside},
        {"CVEdit", QStringList{"99999,999", "99999.999"} + outside},
        {"CLEdit", QStringList{"25004"} + outside},
        {"FEdit", {"25004", "99999"}},
        {"LFEdit", QStringList{"25004"} + outside},
    };
}

// The harness is named after the running test, so each test has a place of its own.
class WindowFit : public testing::Test {
protected:
    WindowFit() : window_(testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    // The catalogue has to be in place before the window opens. Showing the window and processing
    // the events lets the layout settle; sizes measured earlier would not be the final ones. The
    // decimal separator is a comma.
    TMainForm& OpenShipped(const std::string& language) {
        window_.UseShippedCatalogue(language);
        TMainForm& form = window_.Open(',');
        form.show();
        QApplication::processEvents();
        return form;
    }

    MainWindowHarness window_;
};

} // namespace

TEST_F(WindowFit, TheLargestValuesShowWholeInEveryField) {
    TMainForm& form = OpenShipped("RU");
    // One window serves all the fields; the texts are set directly, with no calculation behind
    // them.
    for (const FieldCase& c : LargestTexts()) {
        auto* field = window_.Find<QLineEdit>(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_TRUE(ShownWhole(field));
        for (const QString& text : c.texts) {
            field->setText(text);
            // A line edit with a length limit cuts the text it is given, and the shorter text
            // could then pass the width check.
            EXPECT_EQ(field->text(), text) << c.field;
            EXPECT_TRUE(FitsField(field, text));
        }
    }
    EXPECT_TRUE(ShownWhole(window_.Find<QWidget>("GroupBox1")));
    EXPECT_TRUE(ShownWhole(window_.Find<QWidget>("GroupBox2")));
    // The window starts as large as its contents need, never below its designed width, and
    // can only grow from there.
    EXPECT_GE(form.width(), 520);
    EXPECT_EQ(form.minimumSize(), form.size());
    EXPECT_GT(form.maximumWidth(), 4000);
}

TEST_F(WindowFit, TheFullVolumeOfASphereOfFifteenMetresShowsWhole) {
    TMainForm& form = OpenShipped("RU");
    // The sphere is found by its code, because its place in the list depends on the catalogue. If
    // no type has code 4, the index stays -1 and the test ends at the assertion.
    int sphere = -1;
    for (std::size_t i = 0; i < form.application().tankTypes().size(); ++i) {
        if (form.application().tankTypes()[i].code == 4)
            sphere = static_cast<int>(i);
    }
    ASSERT_GE(sphere, 0);
    window_.Choose(sphere);
    window_.Find<QLineEdit>("DimEdit1")->setText("15000");
    window_.Find<QLineEdit>("DimEdit4")->setText("10");
    window_.Find<QAction>("Create")->trigger();
    // The calculation goes on after trigger() has returned. qWaitFor keeps processing events until
    // the window is no longer busy, for at most 20 seconds, and the volume is read only after
    // that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsBusy(); }, 20000));
    ASSERT_TRUE(window_.messages.boxes.empty());
    auto* volume = window_.Find<QLineEdit>("DimEdit5");
    // 7.5³ is 421.875, and 4/3 π times that is 1767.146; the comma comes from OpenShipped.
    EXPECT_EQ(volume->text(), "1767,146"); // 4/3 π 7.5³ m³
    EXPECT_TRUE(FitsField(volume, volume->text()));
}

TEST_F(WindowFit, TheWidestCellsAndTitlesOfTheListViewShowWhole) {
    TMainForm& form = OpenShipped("RU");
    // The last row reads 25004 | 99999,999999 | 999,999999 | 100,0.
    std::vector<TablePoint> points;
    // Fills all but two places with zero volumes, so that with the two points below the table is
    // exactly full.
    for (int i = 0; i < CalibrationTable::kMaxPoints - 2; ++i)
        points.push_back({double(i), 0});
    // The last two points are 1 mm apart and differ by 999.999999 m³, which gives the widest K.
    points.push_back({25003, 99000});
    points.push_back({25004, 99999.999999});
    TableHeader header;
    // The base equals the last volume, so the last row reads 100 %, the widest percent.
    header.percentBase = 99999.999999;
    form.application().table() = TableOfPoints(points, header);
    // The table was replaced behind the window's back. The view has to take up the new rows and
    // lay itself out before anything is measured.
    form.TableRowsChanged();
    QApplication::processEvents();

    auto* view = window_.Find<QTableView>("Table");
    const QAbstractItemModel* model = view->model();
    ASSERT_EQ(model->rowCount(), CalibrationTable::kMaxPoints);
    // initStyleOption is protected in QStyledItemDelegate. The using line makes it callable, so
    // the test measures the text as the delegate would prepare it for painting.
    struct Delegate : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    } delegate;
    const QFontMetrics metrics(view->font());
    QStyle* style = view->style();
    // Item views keep this margin free on either side of the text, so it is taken off twice below.
    // A metric of 2 gives 3 px a side and 6 px in all.
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int column = 0; column < model->columnCount(); ++column) {
        // Measuring the last row is enough, because the points were chosen to make it the widest
        // in the table.
        const QModelIndex last = model->index(CalibrationTable::kMaxPoints - 1, column);
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.widget = view;
        option.rect = view->visualRect(last);
        delegate.initStyleOption(&option, last);
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
        EXPECT_LE(metrics.horizontalAdvance(option.text), text.width() - 2 * textMargin)
            << "column " << column << ": " << option.text.toStdString();

        // A title has to fit its column too, with the header's margin on both sides.
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const int headerMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view);
        EXPECT_LE(QFontMetrics(view->horizontalHeader()->font()).horizontalAdvance(title) +
                      2 * headerMargin,
                  view->columnWidth(column))
            << title.toStdString();
    }
    EXPECT_TRUE(ShownWhole(view));
}

// The parameter is the language code. There is no shared window here: the test builds its own and
// names it after the language, as gtest puts a slash into the name of a parameterised test.
class ShippedCatalogue : public testing::TestWithParam<const char*> {};

TEST_P(ShippedCatalogue, EveryDescriptionAndPictureShowsWhole) {
    MainWindowHarness window(std::string("catalogue_") + GetParam());
    window.UseShippedCatalogue(GetParam());
    TMainForm& form = window.Open(',');
    form.show();
    auto* description = window.Find<QLabel>("DescLabel");
    auto* image = window.Find<QLabel>("Image");
    // Asserted first, so that a catalogue read only in part does not pass with fewer types.
    ASSERT_EQ(form.application().tankTypes().size(), 31u);
    for (std::size_t i = 0; i < form.application().tankTypes().size(); ++i) {
        const TankType& tank = form.application().tankTypes()[i];
        window.Choose(static_cast<int>(i));
        QApplication::processEvents();
        // Adds the type's name to every failure in this round of the loop.
        SCOPED_TRACE(tank.name);
        // An empty description would fit any label and prove nothing.
        ASSERT_FALSE(tank.description.empty());
        EXPECT_EQ(description->text().toStdString(), tank.description);
        EXPECT_TRUE(FitsLabel(description, description->text()));
        EXPECT_TRUE(ShownWhole(description));

        // The picture is loaded from its file and measured at its own size, so it passes only if
        // the label can show it without shrinking it.
        QPixmap picture;
        ASSERT_TRUE(picture.load(QString::fromStdString(tank.bitmapPath)));
        const QSize room = image->contentsRect().size();
        EXPECT_LE(picture.width(), room.width());
        EXPECT_LE(picture.height(), room.height());
        EXPECT_FALSE(image->pixmap().isNull());
        EXPECT_TRUE(ShownWhole(image));
        EXPECT_TRUE(ShownWhole(window.Find<QWidget>("ImagePanel")));
    }
    EXPECT_TRUE(window.messages.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedCatalogue, testing::Values("RU", "EN"));

TEST_F(WindowFit, ADescriptionOfMoreThanThreeLinesMakesItsLabelTaller) {
    // 26 words in all, enough for more than three lines; the check on `lines` further down
    // confirms it.
    std::string description = "днище";
    for (int word = 0; word < 25; ++word)
        description += " днище";
    // The window starts on the second type, the short one.
    window_.dir.WriteIni("[General]\r\nLANGUAGE=RU\r\n[Strings]\r\nTXT1=Один\r\nTXT2=Два\r\n"
                         "[Index]\r\nIDX1=0\r\nIDX2=0\r\n[Bitmap]\r\nBMP1=a.png\r\nBMP2=a.png\r\n"
                         "[Desc]\r\nTXT1=" +
                         description + "\r\nTXT2=Коротко.\r\n");
    window_.dir.AddPicture("a.png");
    TMainForm& form = window_.Open(',');
    form.show();
    QApplication::processEvents();
    auto* label = window_.Find<QLabel>("DescLabel");
    // Guards the measurement that follows: were the long text already shown, the label would have
    // grown before its starting height was taken.
    ASSERT_EQ(label->text(), "Коротко.");
    // Room for three lines is there even though the text is a single short word.
    const int threeLines = label->height();
    EXPECT_GE(threeLines, 3 * QFontMetrics(label->font()).lineSpacing());
    EXPECT_TRUE(FitsLabel(label, label->text()));

    window_.Choose(0); // the long one
    QApplication::processEvents();
    EXPECT_EQ(label->text().toStdString(), description);
    // Lays the text out again at the label's present width. 10000 is just a height the text will
    // not reach, so it does not limit the result. With a line spacing of 16 px, for example, a
    // height of 64 px counts as four lines.
    const int lines =
        QFontMetrics(label->font())
            .boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text())
            .height() /
        QFontMetrics(label->font()).lineSpacing();
    EXPECT_GT(lines, 3);
    EXPECT_TRUE(FitsLabel(label, label->text()));
    EXPECT_GT(label->height(), threeLines);
    // The label must not grow out of its panel, nor push the panel out of the window.
    EXPECT_TRUE(ShownWhole(label));
    EXPECT_TRUE(ShownWhole(window_.Find<QWidget>("ImagePanel")));
}

// Reads the pictures straight from the source data folder and needs no window.
TEST(ShippedPictures, EveryTypeHasAPictureOfItsOwn) {
    // The cone ends of 140° and 120° once shared one pointed picture; each angle is drawn
    // as it is.
    const std::filesystem::path images = std::filesystem::path(LIVEX_SOURCE_DATA_DIR) / "images";
    std::vector<QImage> pictures;
    // Codes 0 to 30 are 31 pictures, as many as the catalogue test expects types. The number is
    // padded to two digits, so code 4 is type04.png.
    for (int code = 0; code <= 30; ++code) {
        const QString name = QString("type%1.png").arg(code, 2, 10, QChar('0'));
        QImage picture(QString::fromStdString((images / name.toStdString()).string()));
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        // Each picture is compared with those loaded before it, so every pair is compared once.
        // QImage compares the contents, so a copy under another name is found.
        for (std::size_t other = 0; other < pictures.size(); ++other)
            EXPECT_NE(picture, pictures[other]) << name.toStdString() << " and type" << other;
        pictures.push_back(picture);
    }
}

TEST(WindowPlacement, TheWindowGrowsTheTableAndComesBackAsItWasLeft) {
    MainWindowHarness window("placement");
    window.UseShippedCatalogue("RU");
    TMainForm& form = window.Open();
    form.show();
    QApplication::processEvents();
    auto* table = window.Find<QTableView>("Table");
    const int tableHeight = table->height();
    const QSize group = window.Find<QWidget>("GroupBox1")->size();
    // 60 px wider and 120 px taller. The table must gain nearly all of it, at least 110 px in
    // height, while the input group keeps its size.
    form.resize(form.width() + 60, form.height() + 120);
    QApplication::processEvents();
    EXPECT_GE(table->height(), tableHeight + 110);               // the extra room goes to the table
    EXPECT_EQ(window.Find<QWidget>("GroupBox1")->size(), group); // the inputs as designed
    EXPECT_GE(table->width(), group.width() + 55);
    form.move(40, 30);
    // A width set by hand, which the reopened window has to bring back along with the position and
    // size.
    table->setColumnWidth(1, 140);
    // Taken before closing, as the state the next window must return to.
    const QRect placed = form.geometry();
    form.close();
    // The first window is destroyed before the second opens. The harness and its folder stay, so
    // the placement can carry over between the two.
    window.form.reset();

    TMainForm& again = window.Open();
    EXPECT_TRUE(again.placementRestored());
    EXPECT_EQ(again.geometry(), placed);
    EXPECT_EQ(window.Find<QTableView>("Table")->columnWidth(1), 140);
    EXPECT_FALSE(again.isMaximized());
}

// Nothing has been closed in this new folder yet, so there is nothing to restore and the window
// opens at its minimum size.
TEST(WindowPlacement, WithoutAPlacementTheWindowStartsAtItsDesignedSize) {
    MainWindowHarness window("no_placement");
    window.UseShippedCatalogue("RU");
    TMainForm& form = window.Open();
    EXPECT_FALSE(form.placementRestored());
    EXPECT_EQ(form.size(), form.minimumSize());
}
