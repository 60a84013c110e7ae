/*
 * Builds the main window and joins its fields, menus and dialogs to the Application object, which
 * holds the table and the settings. Fields() gathers the input texts, the application checks them,
 * and GenerationJob calculates in the background until GenerationFinished hands the result over.
 * TableRowsChanged must follow a change of the table, so that the list, the measuring dialog and
 * the summary show it. While a calculation or a gauge read runs, busy_ is set and SetBusy keeps
 * the earlier state of the commands. The constructor builds the controls; the first show applies
 * the language to them.
 */
#include "app/MainForm.h"

#include "ancillary/AboutBox.h"
#include "ancillary/VersionInfo.h"
#include "app/CalibrationTableModel.h"
#include "app/Dialogs.h"
#include "app/DivForm.h"
#include "app/FieldLook.h"
#include "app/MainGaugeHost.h"
#include "app/MeasureForm.h"
#include "app/MessageService.h"
#include "app/NumberEntryFilter.h"
#include "app/ProgressForm.h"
#include "app/RsQt.h"
#include "application/GenerationJob.h"
#include "application/SiteCommissioning.h"
#include "core/RowTexts.h"
#include "gauge/ui/PeriodForm.h"
#include "gauge/ui/PwdForm.h"
#include "gauge/ui/ReadForm.h"
#include "gauge/ui/SensorForm.h"
#include "gauge/ui/WriteTableCommand.h"
#include "reports/graph_form.h"
#include "reports/prn_info.h"
#include "ui_main.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>
#include <QTranslator>
#include <algorithm>

TMainForm::TMainForm(AppEnvironment environment, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TMainForm>()), env_(std::move(environment)) {
    ui_->setupUi(this);
    // The application comes first because LoadLanguageTexts asks it for the language code, and the
    // texts come before SetUpHeadInputs, which fills its lists with them.
    app_ = std::make_unique<Application>(ApplicationSetup{env_.programDir,
                                                          env_.userLanguageIsRussian,
                                                          env_.decimalSeparator.toLatin1(),
                                                          {},
                                                          {},
                                                          false});
    LoadLanguageTexts();
    SetUpHeadInputs(); // hidden before the window is fitted, so its designed size stays
    // The dialogs are made once, as children of the window, and reused. MainGaugeHost and
    // QtDialogs hold on to some of them, so those must be created before these two.
    DivForm_ = new TDivForm(this);
    ProgressForm_ = new TProgressForm(this);
    SensorForm_ = new TSensorForm(this);
    gaugeHost_ = std::make_unique<MainGaugeHost>(*env_.messages, *ProgressForm_, env_.showDialog);
    GraphForm_ = new TGraphForm(env_.locale, this);
    PrnInfoForm_ = new TPrnInfoForm(this);
    ReadForm_ = new TReadForm(this);
    PeriodForm_ = new TPeriodForm(this);
    PwdForm_ = new TPwdForm(this);
    AboutBox_ = new TAboutBox(this);
    // Dialogs given in the environment are used as they are. Otherwise the window owns a
    // QtDialogs, and env_.dialogs is only a plain pointer to it.
    if (env_.dialogs == nullptr) {
        ownDialogs_ = std::make_unique<QtDialogs>(*DivForm_, *PrnInfoForm_, *env_.messages);
        env_.dialogs = ownDialogs_.get();
    }
    CreateMeasureForm();
    CreateRegistryForm();
    generation_ = new GenerationJob(this);
    // Rows times step gives the level reached, which is the unit of the bar: 50 rows at a step of
    // 10 mm show as 500.
    connect(generation_, &GenerationJob::progress, this, [this](int rows) {
        ProgressForm_->progressBar()->setValue(
            static_cast<int>(static_cast<float>(rows) * app_->table().Header().step));
    });
    connect(generation_, &GenerationJob::finished, this, &TMainForm::GenerationFinished);
    SetUpTable();
    SetUpEntryFilters();
    SetUpControlledLevels();
    SetUpLanguageMenu();
    SetUpUnitsMenu();
    ConnectActions();
    // Must come after SetUpTable: the fitting only widens the columns from the widths set there,
    // and it measures the headings of the model.
    FitMainWindow(*this, QSize(520, 612 + menuBar()->sizeHint().height()));
    tableSummary_ = new QLabel(this);
    tableSummary_->setObjectName("TableSummary");
    statusBar()->addPermanentWidget(tableSummary_);
    KeepInputGroupsAsDesigned();
    RestoreWindowPlacement();
    ui_->LFEdit->setReadOnly(true); // a result only
    SetFaceColour(ui_->LFEdit);
    FormCreate();
    ShowInShownUnits();
}

// Defined here, where the types behind the unique_ptr members are complete, as their deletion
// requires.
TMainForm::~TMainForm() = default;

void TMainForm::SetUpTable() {
    tableModel_ = new CalibrationTableModel(app_->table(), this);
    ui_->Table->setModel(tableModel_);
    QHeaderView* header = ui_->Table->horizontalHeader();
    header->setSectionsClickable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < 5; ++column)
        ui_->Table->setColumnWidth(column, CalibrationTableModel::kColumnWidths[column]);
    header->setMinimumSectionSize(35);
    // The row height follows the font: a text height of 16 pixels gives rows of 20.
    ui_->Table->verticalHeader()->setDefaultSectionSize(ui_->Table->fontMetrics().height() + 4);
    ui_->Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui_->Table->addAction(ui_->CopyRows); // Ctrl+C and the list view's own menu
}

void TMainForm::SetUpEntryFilters() {
    // Enter in any number field runs the controlled-level calculation.
    entryFilter_ = new NumberEntryFilter(
        env_.decimalSeparator, [this] { CalcCLClick(); }, this);
    using Kind = NumberEntryFilter::Kind;
    // TakesDecimals decides by the member the field fills, so the keys a field accepts follow from
    // its row in TankTextFields.
    for (const TankTextField& field : TankTextFields())
        entryFilter_->Attach(field.edit, TakesDecimals(field.text) ? Kind::Decimal : Kind::Whole);
    for (QLineEdit* field : {ui_->CLEdit, ui_->FEdit, ui_->LFEdit})
        entryFilter_->Attach(field, Kind::Whole);
    for (QLineEdit* field : {ui_->CPEdit, ui_->CVEdit})
        entryFilter_->Attach(field, Kind::Decimal);
}

void TMainForm::ConnectActions() {
    // Queued, so the handler runs from the event loop after the list has finished with the choice;
    // it may open a message box when a picture does not load.
    connect(ui_->TypeCombo, &QComboBox::activated, this, &TMainForm::TypeComboChange,
            Qt::QueuedConnection);
    // clicked comes from the user only, not from setChecked, so FormCreate has to set up the state
    // of NumEdit itself.
    connect(ui_->NumCheck, &QCheckBox::clicked, this, &TMainForm::NumCheckClick);
    connect(ui_->Exit, &QAction::triggered, this, &TMainForm::ExitExecute);
    const std::pair<QAction*, void (TMainForm::*)()> commands[] = {
        {ui_->Create, &TMainForm::CreateExecute},
        {ui_->FileSave, &TMainForm::FileSaveExecute},
        {ui_->FileOpen, &TMainForm::FileOpenExecute},
        {ui_->WriteTable, &TMainForm::WriteTableExecute},
        {ui_->ReadTable, &TMainForm::ReadTableExecute},
        {ui_->SetPeriod, &TMainForm::SetPeriodExecute},
        {ui_->ActionSetAdminMode, &TMainForm::ActionSetAdminModeExecute},
        {ui_->ActionSetUserMode, &TMainForm::ActionSetUserModeExecute},
        {ui_->ShowGraph, &TMainForm::ShowGraphExecute},
        {ui_->Registry, &TMainForm::RegistryExecute},
        {ui_->SaveToRegistry, &TMainForm::SaveToRegistryExecute},
        {ui_->Measurements, &TMainForm::MeasurementsExecute},
        {ui_->Tolerances, &TMainForm::TolerancesExecute},
        {ui_->Print, &TMainForm::PrintExecute},
        {ui_->ToWord, &TMainForm::ToWordExecute},
        {ui_->ActionHelp, &TMainForm::ActionHelpExecute},
        {ui_->About, &TMainForm::AboutExecute},
        {ui_->ActionHomepage, &TMainForm::ActionHomepageExecute},
        {ui_->ActionEmail, &TMainForm::ActionEmailExecute},
        {ui_->CopyRows, &TMainForm::CopyRowsExecute},
        {ui_->LanguageRussian, &TMainForm::LanguageRussianExecute},
        {ui_->LanguageEnglish, &TMainForm::LanguageEnglishExecute},
    };
    // The handlers take no argument; Qt drops the checked flag that triggered carries.
    for (const auto& [action, handler] : commands)
        connect(action, &QAction::triggered, this, handler);
}

void TMainForm::FormCreate() {
    for (const TankType& type : app_->tankTypes())
        ui_->TypeCombo->addItem(QString::fromStdString(type.name));
    // With two or more types the second one is chosen, otherwise none. activated is not emitted
    // for a choice made by code, so the handler is called directly.
    ui_->TypeCombo->setCurrentIndex(ui_->TypeCombo->count() > 1 ? 1 : -1);
    TypeComboChange();

    ui_->NumEdit->setText("1");
    ui_->NumCheck->setChecked(false);
    ui_->NumEdit->setEnabled(false);
    SetFaceColour(ui_->NumEdit);

    ui_->ToWord->setEnabled(app_->officeFound());
    const QStringList ports = env_.listSerialPorts ? env_.listSerialPorts() : QStringList();
    // Kept for the whole run: SetGaugeActionsEnabled asks it before it turns the two table
    // commands on again.
    serialPortsFound_ = !ports.isEmpty();
    ui_->WriteTable->setEnabled(serialPortsFound_);
    ui_->ReadTable->setEnabled(serialPortsFound_);
    // Creates the command objects that the write, read, access level and period handlers use
    // without a check, so it must run before the window takes commands.
    CreateGaugeCommands(ports);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window can be shown more than once. Without the flag each further show would add the
    // version to the title again and reset the gauge types chosen in the dialogs.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMainForm::FormShow() {
    ApplyLanguage(app_->languageCode());
    SensorForm_->GaugeTypeList()->setCurrentIndex(0);
    SensorForm_->UpdateForChosenType();
    ReadForm_->SelectFirstType();
    ShowInShownUnits(); // over the language file's unit labels
    // Added after ApplyLanguage, so that a title taken from the language file carries the version
    // too.
    setWindowTitle(windowTitle() + " v" + QString::fromStdString(GetVersionText()));
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The office transfer that runs cannot be stopped half-way: the window closes when it
    // ends.
    if (officeTransferRunning_) {
        closeWhenIdle_ = true;
        event->ignore();
        return;
    }
    // Cancel waits for the worker to end, so no calculation is running when the application
    // closes.
    generation_->Cancel();
    SaveWindowPlacement();
    app_->Close();
    QMainWindow::closeEvent(event);
}

void TMainForm::ExitExecute() {
    close();
}

void TMainForm::ShowRefusal(const Refusal& refusal) {
    env_.messages->Error(this, QString::fromStdString(refusal.message));
}

// Calls must come in pairs. A second SetBusy(true) would record the already disabled actions as
// their earlier state, and the closing SetBusy(false) would then leave them off.
void TMainForm::SetBusy(bool busy) {
    busy_ = busy;
    if (busy) {
        // Disabling the input groups would pass the focus on to the type list, where the
        // next arrow key would change the type; the table holds it meanwhile.
        focusWhenIdle_ = focusWidget();
        ui_->Table->setFocus();
    }
    ui_->GroupBox1->setEnabled(!busy);
    ui_->GroupBox2->setEnabled(!busy);
    // The groups must be enabled by now, as a field in a disabled group counts as disabled. A
    // field that was itself turned off meanwhile, as a gauge read does with the dimensions, does
    // not get the focus back.
    if (!busy && focusWhenIdle_ && focusWhenIdle_->isEnabled())
        focusWhenIdle_->setFocus();
    if (busy) {
        actionsBeforeBusy_.clear();
        for (QAction* action :
             {ui_->Create, ui_->ShowGraph, ui_->Measurements, ui_->Tolerances, ui_->FileOpen,
              ui_->FileSave, ui_->ToWord, ui_->Print, ui_->WriteTable, ui_->ReadTable,
              ui_->SetPeriod, ui_->ActionSetAdminMode, ui_->ActionSetUserMode, ui_->Registry,
              ui_->SaveToRegistry}) {
            actionsBeforeBusy_.emplace_back(action, action->isEnabled());
            action->setEnabled(false);
        }
    } else {
        for (const auto& [action, enabled] : actionsBeforeBusy_)
            action->setEnabled(enabled);
        actionsBeforeBusy_.clear();
    }
}

// Changes the live state of the actions when the window is idle and the saved state when it is
// busy. Example: a calculation starts during a write and records WriteTable as off; when the write
// ends first, the saved entry turns to on, and SetBusy(false) applies it after the calculation.
void TMainForm::SetGaugeActionsEnabled(bool enabled) {
    // The exchanges share the dialogs' ports and timers, and a new period stops the timers.
    QAction* const gaugeActions[] = {ui_->WriteTable, ui_->ReadTable, ui_->SetPeriod,
                                     ui_->ActionSetAdminMode, ui_->ActionSetUserMode};
    auto allowed = [&](const QAction* action) {
        // Without a serial port the table commands stay off for the run.
        return enabled &&
               (serialPortsFound_ || (action != ui_->WriteTable && action != ui_->ReadTable));
    };
    // During a calculation the state is restored when it ends.
    for (auto& [action, saved] : actionsBeforeBusy_) {
        if (std::find(std::begin(gaugeActions), std::end(gaugeActions), action) !=
            std::end(gaugeActions))
            saved = allowed(action);
    }
    if (!busy_) {
        for (QAction* action : gaugeActions)
            action->setEnabled(allowed(action));
    }
}

void TMainForm::WriteTableExecute() {
    if (busy_)
        return;
    writeTable_->WriteTableExecute(app_->WriteInputsFor(Fields()));
}

// Checks the inputs, starts the calculation and returns at once; GenerationFinished does the rest.
// Until the check has passed, only the input texts change.
void TMainForm::CreateExecute() {
    if (busy_)
        return;
    // A refused calculation leaves the table on show as it was.
    const Application::TankCheck check = app_->CheckTank(Fields());
    ShowTankTexts(check.shown);
    if (!check.tank) {
        ShowTankRefusal(check.tank.error(), check.faultyField);
        return;
    }
    // Fields() is read again because ShowTankTexts has just written the checked texts back, and
    // the calculation should belong to what is shown.
    const Application::GenerationStart start = app_->BeginGeneration(Fields(), &*check.tank);
    if (start.correctionDropped)
        statusBar()->showMessage(RsQ(rs::Id::StatusCorrectionDropped), kConfirmationMs);
    TableRowsChanged();
    ResetControlledLevels();
    ui_->Table->setCursor(Qt::WaitCursor);
    // The bar ends one above the top level: 2001 for a maxLevel of 2000. The progress handler set
    // in the constructor moves it.
    ProgressForm_->Begin(RsQ(rs::Id::Computing), 0, static_cast<int>(check.tank->maxLevel + 1.0f));
    SetBusy(true);
    // The worker fills the job's own table, so the list can go on reading the application's table
    // until the result is accepted.
    generation_->Start(*check.tank, start.options);
}

// The one place that ties an edit field to its caption, its unit label and its member of
// TankInputTexts. Reading, showing, key filters and the search for a faulty field all go through
// it, so a new text field needs a row here and a larger array size.
std::array<TMainForm::TankTextField, 11> TMainForm::TankTextFields() const {
    return {{{ui_->DimEdit1, ui_->Label2, ui_->UnitLabel1, &TankInputTexts::height},
             {ui_->DimEdit2, ui_->Label3, ui_->UnitLabel2, &TankInputTexts::shellLength},
             {ui_->DimEdit3, ui_->Label4, ui_->UnitLabel3, &TankInputTexts::headLength},
             {ui_->DimEdit4, ui_->Label5, ui_->UnitLabel4, &TankInputTexts::step},
             {ui_->DimEdit5, ui_->Label6, ui_->UnitLabel5, &TankInputTexts::fullVolume},
             {ui_->AlphaEdit, ui_->Label12, ui_->Label26, &TankInputTexts::tilt},
             {ui_->NumEdit, ui_->NumCheck, ui_->Label13, &TankInputTexts::vesselCount},
             {ui_->CrownEdit, ui_->CrownLabel, ui_->CrownUnit, &TankInputTexts::crown},
             {ui_->KnuckleEdit, ui_->KnuckleLabel, ui_->KnuckleUnit, &TankInputTexts::knuckle},
             {ui_->BottomHeightEdit, ui_->BottomHeightLabel, ui_->BottomHeightUnit,
              &TankInputTexts::bottomHeight},
             {ui_->TopHeightEdit, ui_->TopHeightLabel, ui_->TopHeightUnit,
              &TankInputTexts::topHeight}}};
}

TankFields TMainForm::Fields() const {
    TankFields fields;
    // The index is -1 after EnterLoadedTableMode; the name then comes from the messages, since the
    // list has no current text.
    fields.typeIndex = ui_->TypeCombo->currentIndex();
    fields.typeName = fields.typeIndex < 0 ? rs::Text(rs::Id::UnknownTypeShown)
                                           : ui_->TypeCombo->currentText().toStdString();
    for (const TankTextField& field : TankTextFields())
        fields.texts.*field.text = field.edit->text().toStdString();
    ReadHeadChoices(fields.texts);
    return fields;
}

void TMainForm::ShowTankRefusal(const Refusal& refusal, TankInputTextField faultyField) {
    const auto fields = TankTextFields();
    // Compares member pointers, so the refusal finds its field by the text it fills. When no row
    // matches, the plain message is shown and the focus stays.
    const auto faulty = std::ranges::find(fields, faultyField, &TankTextField::text);
    if (faulty == fields.end()) {
        ShowRefusal(refusal);
        return;
    }
    QString text = QString::fromStdString(refusal.message);
    // These two messages do not say which field they mean; the others name it themselves.
    if (refusal.id == rs::Id::ValuesInvalid || refusal.id == rs::Id::NotANumber) {
        // Labels and the check box both carry their caption as "text"; the colon goes.
        QString name = faulty->caption->property("text").toString().trimmed();
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        text += QLatin1Char('\n') + RsQ(rs::Id::CheckField, {name.toStdString()});
    }
    env_.messages->Error(this, text);
    // The faulty text is selected so that typing replaces it. A disabled field cannot take the
    // focus and is left alone.
    if (faulty->edit->isEnabled()) {
        faulty->edit->setFocus(Qt::OtherFocusReason);
        faulty->edit->selectAll();
    }
}

void TMainForm::ShowTankTexts(const TankInputTexts& texts) {
    for (const TankTextField& field : TankTextFields())
        field.edit->setText(QString::fromStdString(texts.*field.text));
    // Setting a head choice that differs from the current one runs HeadChoiceChange, which enables
    // or disables the height field beside it.
    ShowHeadChoices(texts);
}

// The order is part of the contract: TypeComboChange matches these fields by index with
// dimEnabled, so entry 2 is DimEdit3, the one InputSetupForCode turns off for code 0.
std::vector<QLineEdit*> TMainForm::DimensionFields() const {
    return {ui_->DimEdit1, ui_->DimEdit2, ui_->DimEdit3, ui_->DimEdit4, ui_->DimEdit5};
}

// A cancelled run does not get here, as GenerationJob emits no end for it. A run that did not
// complete leaves the application's table alone but still has to clear the progress window, the
// cursor and the busy state.
void TMainForm::GenerationFinished(bool completed, const QString& error) {
    if (completed) {
        // The table is moved out of the job, so Result() holds nothing useful until the next
        // Start.
        app_->AcceptGeneratedTable(std::move(generation_->Result()));
        TableRowsChanged();
    }
    ProgressForm_->hide();
    ui_->Table->unsetCursor();
    SetBusy(false);
    if (!error.isEmpty())
        env_.messages->Error(this, error);
}

void TMainForm::NumCheckClick() {
    // The count goes back to 1 on ticking and on unticking, so a disabled field never keeps an
    // earlier number of vessels.
    ui_->NumEdit->setText("1");
    const bool ticked = ui_->NumCheck->isChecked();
    ui_->NumEdit->setEnabled(ticked);
    if (ticked)
        SetWindowColour(ui_->NumEdit);
    else
        SetFaceColour(ui_->NumEdit);
}

void TMainForm::TypeComboChange() {
    // EnterLoadedTableMode turns this command off; choosing a type is what brings it back.
    ui_->Create->setEnabled(true);
    const auto change = app_->SelectType(ui_->TypeCombo->currentIndex());
    if (!change)
        return;
    const TankType& type = change->type;

    const std::vector<QLineEdit*> dims = DimensionFields();
    // All five fields are first cleared and opened, and the loop further down closes those the
    // type does not use. For a sphere, code 4, DimEdit2 and DimEdit3 are closed while the
    // diameter, step and volume stay open.
    for (QLineEdit* field : dims) {
        field->clear();
        field->setEnabled(true);
        SetWindowColour(field);
    }
    ui_->DescLabel->setText(QString::fromStdString(type.description));
    ShowPicture(type.bitmapPath);

    const InputSetup& setup = change->inputs;
    ui_->AlphaEdit->setEnabled(setup.tiltEnabled);
    ui_->Label12->setEnabled(setup.tiltEnabled);
    ui_->Label26->setEnabled(setup.tiltEnabled);
    if (setup.tiltEnabled)
        SetWindowColour(ui_->AlphaEdit);
    else
        SetFaceColour(ui_->AlphaEdit);
    // The captions are optional: where the setup gives none, the caption of the previous type
    // stays.
    if (setup.heightLabel)
        ui_->Label2->setText(RsQ(*setup.heightLabel));
    if (setup.lengthLabel)
        ui_->Label3->setText(RsQ(*setup.lengthLabel));
    if (setup.endLabel)
        ui_->Label4->setText(RsQ(*setup.endLabel));
    ShowHeadInputs(setup);
    for (std::size_t i = 0; i < setup.dimEnabled.size(); ++i) {
        if (!setup.dimEnabled[i]) {
            dims[i]->setEnabled(false);
            SetFaceColour(dims[i]);
        }
    }

    TableRowsChanged();
    ResetControlledLevels();
}

void TMainForm::ShowPicture(const std::string& path) {
    QPixmap picture;
    if (!picture.load(QString::fromStdString(path))) {
        // The type stays usable without its picture; the user learns which file is wrong.
        ui_->Image->clear();
        env_.messages->Error(this, RsQ(rs::Id::PictureNotLoaded, {path}));
        return;
    }
    ui_->Image->setPixmap(picture);
}

// The fields become read-only rather than disabled, so their text can still be selected. LFEdit is
// read-only from the constructor on and needs only clearing.
void TMainForm::ResetControlledLevels() {
    ui_->CalcCL->setEnabled(false);
    for (QLineEdit* field : {ui_->CPEdit, ui_->CVEdit, ui_->CLEdit, ui_->FEdit}) {
        field->setReadOnly(true);
        SetFaceColour(field);
        field->clear();
    }
    ui_->LFEdit->clear();
}

// Shows a table that has no known tank type. A gauge read calls it at its beginning, before
// ShowReadHeader puts height, step and volume into the fields cleared here; they stay disabled and
// serve as a display.
void TMainForm::EnterLoadedTableMode() {
    app_->EnterLoadedTable();
    {
        // The list stays a pick list: no entry chosen, "Неизвестно" shown in its place.
        const QSignalBlocker blocker(ui_->TypeCombo);
        ui_->TypeCombo->setPlaceholderText(RsQ(rs::Id::UnknownTypeShown));
        ui_->TypeCombo->setCurrentIndex(-1);
    }
    for (QLineEdit* field : DimensionFields()) {
        field->clear();
        field->setEnabled(false);
        SetFaceColour(field);
    }
    ShowHeadInputs({});
    ui_->DescLabel->clear();
    QPixmap blank;
    if (blank.load(QString::fromStdString(app_->BlankPicturePath().string())))
        ui_->Image->setPixmap(blank);
    else
        ui_->Image->clear(); // a missing blank picture is no reason to stop
    ui_->Create->setEnabled(false);
}

void TMainForm::TableRowsChanged() {
    // The model is brought up to date before the measuring dialog and the summary are told, so
    // they do not meet a list that still shows the old rows.
    tableModel_->Sync();
    MeasureForm_->TableReplaced();
    ShowTableSummary();
}

// The message disappears after kConfirmationMs, while the table summary stays, being a permanent
// widget of the status bar.
void TMainForm::Confirm(rs::Id id, const std::filesystem::path& file) {
    statusBar()->showMessage(QString::fromStdString(rs::Format(id, {file.string()})),
                             kConfirmationMs);
}
