// The main window comes back as it was left: size, place on the screen, maximised or not, and
// the widths of the list view's columns.

#include "app/CalibrationTableModel.h"
#include "app/MainForm.h"
#include "ui_main.h"

#include <QByteArray>
#include <QGroupBox>
#include <QLayout>
#include <iterator>

void TMainForm::KeepInputGroupsAsDesigned() {
    // The layouts place the groups for the window's designed size first.
    layout()->activate();
    centralWidget()->layout()->activate();
    for (QGroupBox* group : {ui_->GroupBox1, ui_->GroupBox2}) {
        group->setFixedSize(group->size());
        ui_->CentralLayout->setAlignment(group, Qt::AlignLeft);
    }
    designedInputGroup_ = ui_->GroupBox1->size();
}

void TMainForm::RestoreWindowPlacement() {
    const Settings& settings = app_->settings();
    const std::vector<int>& columns = settings.columnWidths();
    if (columns.size() == std::size(CalibrationTableModel::kColumnWidths)) {
        for (int column = 0; column < static_cast<int>(columns.size()); ++column)
            ui_->Table->setColumnWidth(column, columns[static_cast<std::size_t>(column)]);
    }
    const std::string& geometry = settings.windowGeometry();
    // The toolkit's record brings a window whose screen is gone back onto one that is there.
    placementRestored_ =
        !geometry.empty() &&
        restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)));
    // Never smaller than the contents need, whatever the record says.
    if (placementRestored_)
        resize(size().expandedTo(minimumSize()));
}

void TMainForm::SaveWindowPlacement() {
    std::vector<int> columns;
    for (int column = 0; column < tableModel_->columnCount(); ++column)
        columns.push_back(ui_->Table->columnWidth(column));
    // A settings folder that cannot be written only loses the placement: nothing to tell on
    // the way out.
    (void)app_->settings().SaveWindowPlacement(saveGeometry().toBase64().toStdString(), columns);
}
