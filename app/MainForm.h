#pragma once
// The main window: the tank inputs, the controlled-level panel and the calibration table on
// show, with every command of the program as an action. The window holds its widgets and
// the gauge dialogs; what the program holds and does is the application's: each handler
// moves field texts in, calls it and shows what comes back.

#include "app/AppEnvironment.h"
#include "application/Application.h"
#include "application/RegistryDesk.h"
#include "core/Rs.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TMainForm;
}
class CalibrationTableModel;
class TRegistryForm;
class SiteCommissioning;
class SiteCommissioningRun;
class TMeasureForm;
struct GeometryFit;
class PchipCurve;
class Dialogs;
class GenerationJob;
class NumberEntryFilter;
class QLabel;
class QLineEdit;
class Localizer;
class QTranslator;
class TAboutBox;
class TDivForm;
class TGraphForm;
class TPeriodForm;
class TPrnInfoForm;
class TProgressForm;
class TPwdForm;
class TReadForm;
class TSensorForm;
namespace gauge {
class AccessLevelCommand;
class GaugeHost;
class ReadTableCommand;
class WriteTableCommand;
} // namespace gauge

class TMainForm final : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(AppEnvironment environment, QWidget* parent = nullptr);
    ~TMainForm() override;

    Application& application() { return *app_; }

    // The windows the gauge commands show (tests answer them).
    TProgressForm* progressWindow() const { return ProgressForm_; }
    TSensorForm* writeDialog() const { return SensorForm_; }
    TReadForm* readDialog() const { return ReadForm_; }
    TMeasureForm* measureWindow() const { return MeasureForm_; }
    TRegistryForm* registryWindow() const { return RegistryForm_; }
    TGraphForm* graphWindow() const { return GraphForm_; }

    // Shows a table that came from a file or a gauge: no tank type, inputs cleared and
    // disabled, a blank picture, Create disabled until a type is chosen again.
    void EnterLoadedTableMode();
    // Tells the list view that the rows of the table changed.
    void TableRowsChanged();

    // The window took the size and place it had when it was last closed (else the caller
    // centres it).
    bool placementRestored() const { return placementRestored_; }

    // True while a long operation runs; commands that would start another one are refused.
    bool IsBusy() const { return busy_; }

public slots:
    void CalcCLClick();
    void CreateExecute();
    void FileSaveExecute();
    void FileOpenExecute();
    void WriteTableExecute();
    void ReadTableExecute();
    void SetPeriodExecute();
    void ActionSetAdminModeExecute();
    void ActionSetUserModeExecute();
    void ShowGraphExecute();
    // The registry window, and the table on show saved as a revision of a registry tank.
    void RegistryExecute();
    void SaveToRegistryExecute();
    void MeasurementsExecute();
    // The tolerances of the dimensions, for the uncertainty of the tables computed next.
    void TolerancesExecute();
    void PrintExecute();
    void ToWordExecute();
    void ActionHelpExecute();
    void AboutExecute();
    void ActionHomepageExecute();
    void ActionEmailExecute();
    void CopyRowsExecute();
    void LanguageRussianExecute();
    void LanguageEnglishExecute();
    void TypeComboChange();
    void NumCheckClick();
    void ExitExecute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    // The messages and Qt's dialogs in the interface language, before anything is shown.
    void LoadLanguageTexts();
    // Every window in the language `code`, once, at the first showing.
    void ApplyLanguage(const std::string& code);
    // The language menu: the running language checked; a choice is kept for the next start.
    void SetUpLanguageMenu();
    // A larger window gives its room to the table: the input groups keep their designed size.
    void KeepInputGroupsAsDesigned();
    // The serial line last used, offered by the write and read dialogs and kept in table.ini.
    void OfferLastGaugeLine();
    void RememberGaugeLine(const QString& port, const QString& baud, const QString& stopBits);
    // Size, place, maximised state and column widths as at the last close, kept in table.ini.
    void RestoreWindowPlacement();
    void SaveWindowPlacement();
    void ChooseNextLanguage(const std::string& code);
    // The units menu: the units shown checked; a choice is kept in table.ini and shown at once.
    void SetUpUnitsMenu();
    void ChooseShownUnits(const units::TableUnits& shown);
    // The list, the summary, the panel's unit labels and entry filters and the graph in the
    // units shown.
    void ShowInShownUnits();
    // Rows and top volume of the table on show, in the status bar.
    void ShowTableSummary();
    void SetUpTable();
    void SetUpEntryFilters();
    void ConnectActions();
    // Hands an address to the desktop; tells the user when nothing there opens it.
    void OpenAddress(const QString& address);
    void ShowRefusal(const Refusal& refusal);
    // A short word in the status bar that a command completed (`id` names the file in %s).
    void Confirm(rs::Id id, const std::filesystem::path& file = {});
    static constexpr int kConfirmationMs = 10000;
    void SetBusy(bool busy);
    // Off while a gauge exchange runs.
    void SetGaugeActionsEnabled(bool enabled);
    // The gauge dialogs and commands, created with the other windows.
    void CreateGaugeCommands(const QStringList& ports);
    void ShowReadHeader(const QString& heightText, const QString& stepText,
                        const QString& fullVolumeText);
    void GenerationFinished(bool completed, const QString& error);
    void ResetControlledLevels();
    void SetUpControlledLevels();
    // Makes `entered` the input field of the panel (none when it is the flange result).
    void SelectControlledInput(QLineEdit* entered);
    void ClampControlledField(QLineEdit* field, ControlledInput input);
    void ShowPicture(const std::string& path);
    // The readers behind FileOpen, once the window is in loaded-table mode.
    // `fileUnits`: the units of the file's numbers, as the user said.
    void OpenTextFile(const std::filesystem::path& file, int step,
                      const units::TableUnits& fileUnits);
    void OpenWorkbook(const std::filesystem::path& file, int step,
                      const units::TableUnits& fileUnits);
    // The end of a load: a refusal is shown and leaves what was on show; a table read becomes
    // the table on show, in loaded-table mode, and the status bar says so. True when shown.
    bool TakeOpenedTable(const Result<>& outcome, CalibrationTable&& table,
                         const std::optional<TextTableHeader>& header, int step,
                         const std::filesystem::path& file);
    void ShowOpenedTable(CalibrationTable&& table, const TextTableHeader& header, int step);
    // Runs a transfer to or from the office on a worker, the window busy meanwhile.
    template <class Work>
    auto RunOfficeTransfer(Work&& work) -> decltype(work());

    // The tank fields as typed, and the same fields filled with texts; `caption` is the label
    // (or check box) that names the field, `unit` the label after it.
    struct TankTextField {
        QLineEdit* edit;
        QWidget* caption;
        QLabel* unit;
        TankInputTextField text;
    };
    std::array<TankTextField, 11> TankTextFields() const;
    // The head inputs of the later kinds, shown only for the kinds that take them.
    void SetUpHeadInputs();
    void ShowHeadInputs(const InputSetup& setup);
    // A head's height is open for a cone, a cap or a half-ellipsoid only.
    void HeadChoiceChange();
    void ReadHeadChoices(TankInputTexts& texts) const;
    void ShowHeadChoices(const TankInputTexts& texts);
    // The input group keeps its designed size, and grows by the head rows while they show.
    void FitInputGroupToRows(bool headRows);
    // The measurements window, and a fit it hands back made the tank and table on show: the
    // type, the fields, and the correction by the residuals offered for the calculation.
    void CreateMeasureForm();
    // The registry window and what it hands back: a revision becoming the table on show, two
    // revisions on the graph.
    void CreateRegistryForm();
    void ShowRegistryRevision(const TableInRegistry& place, RegistryDesk::RevisionOnShow&& shown);
    void ShowRegistryComparison(const RegistryDesk::Comparison& comparison);
    // Records what happened to the table on show on its registry tank (when it has one); a
    // record that fails is said.
    void RecordInRegistry(const RegistryDesk::Happening& happening);
    void RecordInRegistry(const TableInRegistry& place, const RegistryDesk::Happening& happening);
    // The write and the read of a gauge recorded on the tank whose table they were for.
    void ConnectGaugeRecords();
    // Every gauge of the site written with its tank's table in force, in one pass with the
    // progress window; then the report.
    void CommissionSite(const registry::Site& site);
    void CommissioningFinished();
    void ApplyFittedTank(const GeometryFit& fit, std::optional<PchipCurve> correction);
    QString TankDescription() const;
    // A refused calculation: the message, naming the field to correct, and the focus there.
    void ShowTankRefusal(const Refusal& refusal, TankInputTextField faultyField);
    TankFields Fields() const;
    void ShowTankTexts(const TankInputTexts& texts);
    std::vector<QLineEdit*> DimensionFields() const;

    std::unique_ptr<Ui::TMainForm> ui_;
    AppEnvironment env_;
    std::unique_ptr<Application> app_;
    bool shown_ = false;
    bool busy_ = false;
    bool officeTransferRunning_ = false;
    bool closeWhenIdle_ = false;      // a close request came during an office transfer
    QPointer<QWidget> focusWhenIdle_; // where the focus returns after long work
    bool serialPortsFound_ = false;
    std::vector<std::pair<QAction*, bool>> actionsBeforeBusy_;

    std::unique_ptr<RegistryDesk> registryDesk_;
    std::unique_ptr<SiteCommissioning> commissioning_; // while a pass runs
    SiteCommissioningRun* commissioningRun_ = nullptr;
    TRegistryForm* RegistryForm_ = nullptr;
    // The tank whose table was on show when a gauge read began (the read replaces it).
    std::optional<TableInRegistry> readStartedFor_;
    CalibrationTableModel* tableModel_ = nullptr;
    NumberEntryFilter* entryFilter_ = nullptr;
    TDivForm* DivForm_ = nullptr;
    TProgressForm* ProgressForm_ = nullptr;
    TSensorForm* SensorForm_ = nullptr;
    std::unique_ptr<gauge::GaugeHost> gaugeHost_;
    gauge::WriteTableCommand* writeTable_ = nullptr;
    gauge::ReadTableCommand* readTable_ = nullptr;
    gauge::AccessLevelCommand* accessLevel_ = nullptr;
    TGraphForm* GraphForm_ = nullptr;
    TPrnInfoForm* PrnInfoForm_ = nullptr;
    TReadForm* ReadForm_ = nullptr;
    TPeriodForm* PeriodForm_ = nullptr;
    TPwdForm* PwdForm_ = nullptr;
    TAboutBox* AboutBox_ = nullptr;
    TMeasureForm* MeasureForm_ = nullptr;
    Localizer* localizer_ = nullptr; // none without a language folder
    bool placementRestored_ = false;
    QSize designedInputGroup_;       // invalid until the window is first laid out
    QLabel* tableSummary_ = nullptr; // rows and top volume of the table on show
    std::unique_ptr<QTranslator> qtTranslator_;
    GenerationJob* generation_ = nullptr;
    std::unique_ptr<Dialogs> ownDialogs_; // the desktop's, unless the environment brings its own
};
