#pragma once
// The main window: the tank inputs, the controlled-level panel, the calibration table on
// show, and every command of the program as an action.

#include "app/AppEnvironment.h"
#include "app/TankCatalogue.h"
#include "core/CalibrationTable.h"
#include "gauge/AccessMembers.h"
#include "gauge/LinkState.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TMainForm;
}
class CalibrationTableModel;
class Dialogs;
class GenerationJob;
class IniFile;
class NumberEntryFilter;
class QLineEdit;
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

    // State the commands share.
    const std::string& languageCode() const { return languageCode_; }
    const std::vector<TANK>& tankTypes() const { return tankTypes_; }
    CalibrationTable& table() { return table_; }
    int shownTypeIndex() const { return shownTypeIndex_; }
    int selectedTypeIndex() const { return selectedTypeIndex_; }
    std::int32_t KPrecision() const { return KPrecision_; }
    std::int64_t TIME_INTERVAL() const { return TIME_INTERVAL_; }
    const std::filesystem::path& tableDir() const { return tableDir_; }
    TProgressForm* ProgressForm() const { return ProgressForm_; }
    TDivForm* DivForm() const { return DivForm_; }
    TSensorForm* SensorForm() const { return SensorForm_; }
    TReadForm* ReadForm() const { return ReadForm_; }
    TPeriodForm* PeriodForm() const { return PeriodForm_; }
    TPwdForm* PwdForm() const { return PwdForm_; }
    const gauge::AccessMembers& access() const { return access_; }

    // Shows a table that came from a file or a gauge: no tank type, inputs cleared and
    // disabled, a blank picture, Create disabled until a type is chosen again.
    void EnterLoadedTableMode();
    // Tells the list view that the rows of the table changed.
    void TableRowsChanged();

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
    void PrintExecute();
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
    void FormClose();
    void SetUpTable();
    void SetUpEntryFilters();
    void ConnectActions();
    void NotYetAvailable();
    // Runs a command; an error it throws is shown as a message and the program goes on.
    void Guarded(const std::function<void()>& command);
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
    void ClampControlledField(QLineEdit* field, int input);
    void ShowPicture(const std::string& path);

    std::unique_ptr<Ui::TMainForm> ui_;
    AppEnvironment env_;
    std::unique_ptr<IniFile> settingsFile_;
    std::string languageCode_;
    std::int32_t KPrecision_ = 6;
    std::int64_t TIME_INTERVAL_ = 7000;
    std::filesystem::path tableDir_;
    QString lastOpenName_;
    std::vector<TANK> tankTypes_;
    int shownTypeIndex_ = -1;
    int selectedTypeIndex_ = 1;
    bool shown_ = false;
    bool busy_ = false;
    QPointer<QWidget> focusWhenIdle_; // where the focus returns after long work
    bool serialPortsFound_ = false;
    std::vector<std::pair<QAction*, bool>> actionsBeforeBusy_;

    CalibrationTable table_;
    CalibrationTableModel* tableModel_ = nullptr;
    NumberEntryFilter* entryFilter_ = nullptr;
    TDivForm* DivForm_ = nullptr;
    TProgressForm* ProgressForm_ = nullptr;
    TSensorForm* SensorForm_ = nullptr;
    gauge::LinkState link_;
    std::unique_ptr<gauge::GaugeHost> gaugeHost_;
    gauge::WriteTableCommand* writeTable_ = nullptr;
    gauge::ReadTableCommand* readTable_ = nullptr;
    gauge::AccessLevelCommand* accessLevel_ = nullptr;
    gauge::AccessMembers access_;
    float defaultAccessCode_ = 0;
    TGraphForm* GraphForm_ = nullptr;
    TPrnInfoForm* PrnInfoForm_ = nullptr;
    TReadForm* ReadForm_ = nullptr;
    TPeriodForm* PeriodForm_ = nullptr;
    TPwdForm* PwdForm_ = nullptr;
    GenerationJob* generation_ = nullptr;
    std::unique_ptr<Dialogs> ownDialogs_; // the desktop's, unless the environment brings its own
};
