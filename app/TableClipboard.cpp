/*
 * Builds tab-separated text from a table model: one line of column titles, then the requested rows
 * in ascending order.
 */
#include "app/TableClipboard.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <algorithm>

namespace {

QString Line(const QAbstractItemModel& model, int row) {
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells << (row < 0 ? model.headerData(column, Qt::Horizontal).toString()
                          : model.index(row, column).data().toString());
    return cells.join('\t') + '\n';
}

} // namespace

QString RowsAsTabText(const QAbstractItemModel& model, QList<int> rows) {
    std::ranges::sort(rows);
    // std::unique removes only adjacent repeats, so the sort must come first: 5, 2, 5 becomes 2,
    // 5.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return {};
    QString text = Line(model, -1);
    for (const int row : rows)
        text += Line(model, row);
    return text;
}
