#pragma once
// Rows of the list view as a spreadsheet or a mail takes them from the clipboard.

#include <QList>
#include <QString>

class QAbstractItemModel;

// The column titles and then `rows` of `model` (in the table's order, each once), cells
// separated by tabs, each line ended by a line feed; empty when no row is given.
QString RowsAsTabText(const QAbstractItemModel& model, QList<int> rows);
