/*
 * Shows a calibration table it refers to but does not own in five columns: the row number and four
 * values written on request in the chosen units. The row count the view sees is a copy,
 * shownRows_, which is brought up to date in Sync, so whoever changes the table must call Sync
 * afterwards. Titles are stored so that they can be translated, and unit headings stand in for
 * three of them while other than base units are shown.
 */
#include "app/CalibrationTableModel.h"

#include "app/RsQt.h"
#include "core/CalibrationTable.h"
#include "core/RowTexts.h"

CalibrationTableModel::CalibrationTableModel(const CalibrationTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table),
      shownRows_(table.RowCount()), titles_{tr("№"), tr("Уровень, мм"), tr("Объем, куб.м"),
                                            tr("К, куб.м/мм"), tr("%")} {}

int CalibrationTableModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent gets zero rows, as Qt expects of a table.
    return parent.isValid() ? 0 : shownRows_;
}

int CalibrationTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 5;
}

QVariant CalibrationTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shownRows_)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Only the cell asked for is written: a view asks cell by cell as it paints.
    constexpr rowtext::Column kColumns[] = {rowtext::Column::Level, rowtext::Column::Volume,
                                            rowtext::Column::K, rowtext::Column::Percent};
    if (index.column() == 0)
        return QString::number(index.row());
    // Also keeps the index into the four value columns, column - 1, within 0 to 3.
    if (index.column() > 4)
        return {};
    return QString::fromStdString(
        rowtext::Cell(table_, index.row(), kColumns[std::size_t(index.column() - 1)], shown_));
}

QVariant CalibrationTableModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Columns 0 and 4 have no heading in units and fall through to the stored titles.
    if (!shown_.IsBase()) {
        const std::string& level = units::Symbol(shown_.level);
        const std::string& volume = units::Symbol(shown_.volume);
        if (section == 1)
            return RsQ(rs::Id::LevelHeadingInUnits, {level});
        if (section == 2)
            return RsQ(rs::Id::VolumeHeadingInUnits, {volume});
        if (section == 3)
            return RsQ(rs::Id::KHeadingInUnits, {volume, level});
    }
    return section >= 0 && section < titles_.size() ? QVariant(titles_[section]) : QVariant();
}

bool CalibrationTableModel::setHeaderData(int section, Qt::Orientation orientation,
                                          const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= titles_.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    // A title set here for columns 1 to 3 shows while base units are in use, and again after a
    // return to them.
    titles_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void CalibrationTableModel::Sync() {
    const int rows = table_.RowCount();
    if (rows > shownRows_) {
        // Going from 10 to 12 rows announces rows 10 to 11; the view keeps its selection and
        // scroll position, which a reset would drop. The count changes between the two calls, as
        // Qt requires.
        beginInsertRows({}, shownRows_, rows - 1);
        shownRows_ = rows;
        endInsertRows();
    } else if (rows != shownRows_ || rows == 0) {
        beginResetModel();
        shownRows_ = rows;
        endResetModel();
    } else {
        // Same count: the rows may have been replaced by a new table of equal length.
        beginResetModel();
        endResetModel();
    }
}

void CalibrationTableModel::SetUnits(const units::TableUnits& shown) {
    if (shown == shown_)
        return;
    shown_ = shown;
    emit headerDataChanged(Qt::Horizontal, 1, 3);
    // An empty table has no last row to form an index from.
    if (shownRows_ > 0)
        emit dataChanged(index(0, 1), index(shownRows_ - 1, 3));
}
