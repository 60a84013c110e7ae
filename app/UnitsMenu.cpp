// The units the table is shown in: the menu that chooses them (kept in table.ini) and the
// parts of the window that speak them: the list, the status bar's summary, the controlled-level
// panel and the graph. The inputs of a tank stay in mm and m³.

#include "app/CalibrationTableModel.h"
#include "app/MainForm.h"
#include "app/NumberEntryFilter.h"
#include "app/RsQt.h"
#include "app/UnitChoices.h"
#include "reports/graph_form.h"
#include "ui_main.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QMenu>

namespace {

// Room either side of a column title, as the header draws it.
constexpr int kTitleMargin = 16;

// A menu of exclusive choices, one of them checked; `choose` gets the unit of the one taken.
template <class Choices, class Unit, class Choose>
QMenu* ChoiceMenu(QWidget* owner, rs::Id title, const char* name, const Choices& choices,
                  Unit current, Choose choose) {
    auto* menu = new QMenu(RsQ(title), owner);
    menu->setObjectName(QString::fromLatin1(name));
    auto* group = new QActionGroup(menu);
    for (const auto& [unit, unitName] : choices) {
        QAction* action = menu->addAction(UnitChoiceText(unit, unitName));
        action->setObjectName(QString::fromLatin1(name) + '_' +
                              QString::fromUtf8(units::Word(unit)));
        action->setCheckable(true);
        action->setChecked(unit == current);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, owner,
                         [choose, unit = unit] { choose(unit); });
    }
    return menu;
}

} // namespace

void TMainForm::SetUpUnitsMenu() {
    const units::TableUnits& shown = app_->shownUnits();
    auto* menu = new QMenu(RsQ(rs::Id::UnitsMenuTitle), this);
    menu->setObjectName(QStringLiteral("MenuUnits"));
    menu->addMenu(ChoiceMenu(this, rs::Id::LevelUnitsMenuTitle, "LevelUnit", kLengthChoices,
                             shown.level, [this](units::Length level) {
                                 ChooseShownUnits({level, app_->shownUnits().volume});
                             }));
    menu->addMenu(ChoiceMenu(this, rs::Id::VolumeUnitsMenuTitle, "VolumeUnit", kVolumeChoices,
                             shown.volume, [this](units::Volume volume) {
                                 ChooseShownUnits({app_->shownUnits().level, volume});
                             }));
    // With the other choices about the table, after the tolerances.
    const QList<QAction*> tableActions = ui_->MenuTable->actions();
    const qsizetype after = tableActions.indexOf(ui_->Tolerances);
    QAction* before =
        after >= 0 && after + 1 < tableActions.size() ? tableActions[after + 1] : nullptr;
    ui_->MenuTable->insertMenu(before, menu);
}

void TMainForm::ChooseShownUnits(const units::TableUnits& shown) {
    if (shown == app_->shownUnits())
        return;
    // A settings file that cannot be written still leaves the units chosen for this run.
    const auto saved = app_->SetShownUnits(shown);
    ShowInShownUnits();
    // What the panel shows was in the units before.
    ResetControlledLevels();
    if (!saved)
        ShowRefusal(saved.error());
}

void TMainForm::ShowInShownUnits() {
    const units::TableUnits& shown = app_->shownUnits();
    tableModel_->SetUnits(shown);
    // A longer unit widens its column to its title; a column the user made wider stays.
    const QHeaderView* header = ui_->Table->horizontalHeader();
    for (int column = 1; column <= 3; ++column) {
        const QString title =
            tableModel_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int needed = header->fontMetrics().horizontalAdvance(title) + kTitleMargin;
        if (ui_->Table->columnWidth(column) < needed)
            ui_->Table->setColumnWidth(column, needed);
    }
    ShowTableSummary();

    const QString level = QString::fromStdString(units::Symbol(shown.level));
    ui_->Label10->setText(QString::fromStdString(units::Symbol(shown.volume)));
    for (QLabel* label : {ui_->Label14, ui_->Label16, ui_->Label18})
        label->setText(level);
    // Levels in mm are whole; in the other units they take their decimals.
    const auto kind = units::Decimals(shown.level) == 0 ? NumberEntryFilter::Kind::Whole
                                                        : NumberEntryFilter::Kind::Decimal;
    for (QLineEdit* field : {ui_->CLEdit, ui_->FEdit, ui_->LFEdit})
        entryFilter_->Attach(field, kind);

    if (shown.IsBase()) {
        GraphForm_->SetAxisTitles(RsQ(rs::Id::VolumeAxisTitle), RsQ(rs::Id::LevelAxisTitle));
    } else {
        GraphForm_->SetAxisTitles(RsQ(rs::Id::VolumeHeadingInUnits, {units::Symbol(shown.volume)}),
                                  RsQ(rs::Id::LevelHeadingInUnits, {units::Symbol(shown.level)}));
    }
    GraphForm_->SetUnits(shown);
}

void TMainForm::ShowTableSummary() {
    const CalibrationTable& table = app_->table();
    if (!table.IsPresent()) {
        tableSummary_->clear();
        return;
    }
    const units::TableUnits& shown = app_->shownUnits();
    const std::string top =
        rowtext::Cell(table, table.RowCount() - 1, rowtext::Column::Volume, shown);
    const std::int64_t rows = table.RowCount();
    tableSummary_->setText(
        shown.volume == units::Volume::CubicMetre
            ? RsQ(rs::Id::StatusTableSummary, {rows, top})
            : RsQ(rs::Id::StatusTableSummaryInUnits, {rows, top, units::Symbol(shown.volume)}));
}
