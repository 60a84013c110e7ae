#include "app/FieldLook.h"

#include "app/RsQt.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace {

const char* const kFaceProperty = "livexFaceColour";

// QLineEdit keeps this many pixels free either side of its text, inside the text margins.
constexpr int kLineEditTextMargin = 2;

// Each text with either decimal separator: the system's may be either.
QStringList BothSeparators(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* text : texts) {
        const QString number = QString::fromLatin1(text);
        out << number << QString(number).replace(',', '.');
    }
    return out;
}

// A level or a dimension in whole mm. A table holds at most 25005 points, so its top level is
// 25004 mm at a step of 1 mm and ten times that at a step of 10 mm; six digits hold either.
const char* const kWholeMm = "999999";
// A full volume or a volume of the controlled-level panel: m³ with 3 decimals.
const char* const kVolume = "99999,999";

// The words shown instead of a number for a level outside the table.
QStringList OutsideTheTable() {
    return {RsQ(rs::Id::AboveTable), RsQ(rs::Id::BelowTable)};
}

template <typename T>
T* Child(QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

QList<QLineEdit*> Fields(QWidget& window, std::initializer_list<const char*> names) {
    QList<QLineEdit*> fields;
    for (const char* name : names) {
        if (auto* field = Child<QLineEdit>(window, name))
            fields << field;
    }
    return fields;
}

int CellWidthFor(const QTableView& view, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.font = view.font();
    option.fontMetrics = QFontMetrics(view.font());
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.displayAlignment = Qt::AlignCenter;
    option.textElideMode = view.textElideMode();
    const int cell =
        view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
    // The grid line takes a pixel of the column.
    return cell + (view.showGrid() ? 1 : 0);
}

int HeaderWidthFor(const QHeaderView& header, const QString& text) {
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.text = text;
    option.textAlignment = Qt::AlignCenter;
    option.fontMetrics = QFontMetrics(header.font());
    return header.style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header)
        .width();
}

// Widens each column of the list view to its widest cell text and its header.
void FitTableColumns(QTableView& view) {
    const QStringList widest[] = {
        {QStringLiteral("25004")}, // the index of a table's last point
        {QString::fromLatin1(kWholeMm)},
        // Volumes and K with the default 6 decimals, percentages with one.
        BothSeparators({"99999,999999"}),
        BothSeparators({"999,999999"}),
        BothSeparators({"100,0"}),
    };
    QHeaderView* header = view.horizontalHeader();
    const QAbstractItemModel* model = view.model();
    for (int column = 0; column < static_cast<int>(std::size(widest)); ++column) {
        int width = view.columnWidth(column);
        for (const QString& text : widest[column])
            width = std::max(width, CellWidthFor(view, text));
        if (model != nullptr) {
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            width = std::max(width, HeaderWidthFor(*header, title));
        }
        view.setColumnWidth(column, width);
    }
}

// The description of the type: as wide as the picture panel below it, at least three lines
// high, and higher when a description needs more (the label's height follows its width).
void FitDescription(QLabel& label) {
    const QFontMetrics metrics(label.font());
    const QRect threeLines =
        metrics.boundingRect(QRect(0, 0, label.maximumWidth(), 10000),
                             Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("X\nX\nX"));
    const QMargins margins = label.contentsMargins();
    label.setMinimumHeight(threeLines.height() + 2 * label.margin() + margins.top() +
                           margins.bottom());
    label.setMaximumHeight(QWIDGETSIZE_MAX);
}

} // namespace

void SetWindowColour(QLineEdit* field) {
    field->setPalette(QPalette());
    field->setProperty(kFaceProperty, false);
}

void SetFaceColour(QLineEdit* field) {
    QPalette palette;
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    field->setPalette(palette);
    field->setProperty(kFaceProperty, true);
}

bool HasFaceColour(const QLineEdit* field) {
    return field->property(kFaceProperty).toBool();
}

int FieldWidthFor(const QLineEdit* field, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QFontMetricsF metrics(field->font());
    const QMargins textMargins = field->textMargins();
    const QMargins contents = field->contentsMargins();
    const int cursor = field->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, field);
    // One pixel more for the rounding of the text's width when it is laid out.
    const int inner = static_cast<int>(std::ceil(metrics.horizontalAdvance(text))) + 1 + cursor +
                      2 * kLineEditTextMargin + textMargins.left() + textMargins.right() +
                      contents.left() + contents.right();
    const QSize size(inner, static_cast<int>(std::ceil(metrics.height())));
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, size, field).width();
}

void FitFieldsToTexts(const QList<QLineEdit*>& fields, const QStringList& texts) {
    int width = 0;
    for (const QLineEdit* field : fields) {
        for (const QString& text : texts)
            width = std::max(width, FieldWidthFor(field, text));
    }
    for (QLineEdit* field : fields)
        field->setFixedWidth(width);
}

void FitMainWindow(QMainWindow& window, QSize designed) {
    // The tank inputs: dimensions and step in whole mm, the full volume, the tilt in degrees,
    // the number of vessels and the heads' radii and heights share one width.
    FitFieldsToTexts(Fields(window, {"DimEdit1", "DimEdit2", "DimEdit3", "DimEdit4", "DimEdit5",
                                     "AlphaEdit", "NumEdit", "CrownEdit", "KnuckleEdit",
                                     "BottomHeightEdit", "TopHeightEdit"}),
                     QStringList{QString::fromLatin1(kWholeMm), QStringLiteral("99")} +
                         BothSeparators({kVolume, "89,9999"}));
    // The controlled levels: a percentage, a volume or a level, or the words for a level
    // outside the table; then the flange distance and the distance to the level, in mm.
    FitFieldsToTexts(Fields(window, {"CPEdit", "CVEdit", "CLEdit"}),
                     BothSeparators({"100,0", kVolume, kWholeMm}) + OutsideTheTable());
    FitFieldsToTexts(Fields(window, {"FEdit", "LFEdit"}),
                     QStringList{QString::fromLatin1(kWholeMm)} + OutsideTheTable());
    if (auto* table = Child<QTableView>(window, "Table"))
        FitTableColumns(*table);
    if (auto* description = Child<QLabel>(window, "DescLabel"))
        FitDescription(*description);
    const QSize smallest = designed.expandedTo(window.minimumSizeHint());
    window.setMinimumSize(smallest);
    window.resize(smallest);
}
