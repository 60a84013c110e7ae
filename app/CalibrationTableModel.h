#pragma once
// Presents the calibration table on show to the list view: "№", level, volume, K, percent.
// The model reads the table directly, so 25005 rows appear at once without copying.
// Levels, volumes and K are shown in the units chosen, their titles naming them.

#include "core/Units.h"

#include <QAbstractTableModel>
#include <QStringList>

class CalibrationTable;

class CalibrationTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CalibrationTableModel(const CalibrationTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Column titles can be changed (the interface language); the rows cannot.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    // Call after the rows of the table changed: appended rows are inserted, anything else
    // resets the view.
    void Sync();

    // Rows and titles in `shown` units. In mm and m³ the titles are the ones set (the
    // language file's); in others they are made from the units' symbols.
    void SetUnits(const units::TableUnits& shown);

    static constexpr int kColumnWidths[] = {45, 100, 100, 100, 60};

private:
    const CalibrationTable& table_;
    int shownRows_ = 0;
    QStringList titles_;
    units::TableUnits shown_;
};
