#pragma once
// What the program holds and every command it runs, without widgets: the settings, the
// catalogue of tank types, the calibration table on show with the type its inputs are set
// up for, the folder tables go to, and the gauge link with its access level. The windows
// move the texts of their fields in, call a command and show what comes back; a refused
// command leaves what the program holds as it was.

#include "application/CertificateExport.h"
#include "application/ControlledLevelTexts.h"
#include "application/InputSetup.h"
#include "application/TankCatalogue.h"
#include "application/TankFields.h"
#include "calc/TableGeneration.h"
#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "files/FileProgress.h"
#include "files/TextTableReader.h"
#include "files/WorkbookReader.h"
#include "fit/AcceptanceCheck.h"
#include "fit/GeometryFit.h"
#include "fit/MeasuredPoints.h"
#include "fit/WorkbookPoints.h"
#include "gauge/AccessMembers.h"
#include "gauge/ExchangePeriod.h"
#include "gauge/LinkState.h"
#include "gauge/WritePreparation.h"
#include "platform/Settings.h"
#include "platform/office/Office.h"
#include "platform/office/uno/OfficeSetup.h"
#include "registry/Records.h"
#include "reports/ReportInputs.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the application takes from its surroundings.
struct ApplicationSetup {
    std::filesystem::path programDir; // table.ini and the data folders are here
    bool userLanguageIsRussian = true;
    char decimalSeparator = '.'; // of the user's locale
    // Where an installed program (settings in the user's folder) saves tables until the user
    // has chosen a folder; the system's documents folder when empty.
    std::filesystem::path documentsDir;
    // The command line: the language it was given (else the settings'), and settings that are
    // only read, so that a run never makes the user's copy of table.ini or writes to it.
    std::optional<std::string> languageCode;
    bool readOnlySettings = false;
};

// A tank of the registry and the revision of its table on show (none for a table read from
// its gauge, or not saved yet).
struct TableInRegistry {
    registry::Site site;
    registry::Tank tank;
    std::optional<registry::Revision> revision;
};

// The tank fields of the main window as typed, with the type list's entry.
struct TankFields {
    int typeIndex = -1;   // the entry chosen in the type list; -1 for none
    std::string typeName; // the type list's text ("Неизвестно" for a loaded table)
    TankInputTexts texts;
};

class Application {
public:
    explicit Application(const ApplicationSetup& setup);

    const std::string& languageCode() const { return languageCode_; }
    char decimalSeparator() const { return decimalSeparator_; }
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    const std::vector<TankType>& tankTypes() const { return tankTypes_; }
    CalibrationTable& table() { return table_; }
    const CalibrationTable& table() const { return table_; }
    // The type the inputs are set up for; -1 while a loaded table is on show.
    int shownTypeIndex() const { return shownTypeIndex_; }
    const std::filesystem::path& tableDir() const { return tableDir_; }
    const std::string& lastOpenName() const { return lastOpenName_; }
    gauge::LinkState& link() { return link_; }
    gauge::AccessMembers& access() { return access_; }
    const gauge::AccessMembers& access() const { return access_; }
    float defaultAccessCode() const { return defaultAccessCode_; }

    // --- The type list and the tank inputs.
    struct TypeChange {
        const TankType& type;
        InputSetup inputs;
    };
    // The entry `index` becomes the type the inputs are set up for, and the table on show
    // is withdrawn. Nothing for the type already shown or an index outside the list.
    std::optional<TypeChange> SelectType(int index);
    // A table from a file or a gauge is on show: no type, and no correction for the fields.
    void EnterLoadedTable();
    // The blank picture shown for a loaded table.
    std::filesystem::path BlankPicturePath() const;

    // --- "Рассчитать": the inputs read and checked, the texts the fields show afterwards
    // (also after a refusal), and the tank to generate.
    struct TankCheck {
        TankInputTexts shown;
        Result<Tank> tank;
        TankInputTextField faultyField = nullptr;        // where a refusal is corrected
        std::optional<TankInputs> inputs = std::nullopt; // the fields as numbers, when they are
    };
    TankCheck CheckTank(const TankFields& fields) const;
    // The same for inputs that are numbers already (the command line's), of any geometry code.
    TankCheck CheckTank(int code, const TankInputs& inputs) const;
    // How the table of a checked tank is generated (separator, precision, and the correction
    // by measurements offered for exactly these fields); the rows on show are withdrawn
    // meanwhile.
    struct GenerationStart {
        GenerationOptions options;
        // A correction was offered for other fields: it is gone, and the user is told.
        bool correctionDropped = false;
    };
    // The table's uncertainty comes from a fit offered for these fields or, failing that,
    // from the dimension tolerances the user gave for `tank`.
    GenerationStart BeginGeneration(const TankFields& fields = {}, const Tank* tank = nullptr);
    // What a fit hands to the tables of its tank: the correction by the measurements (m³ at
    // a level; empty when the user took the geometry alone) and the volumes' standard
    // uncertainty. Every generation for these fields (the same type, H, L, L1, tilt and vessel
    // count; the step may differ) takes them. A generation for other fields, or a table from
    // a file or a gauge, takes the offer away, so a changed field never gets it.
    struct FittedTableOffer {
        std::function<double(double)> correction;
        std::function<double(double)> uncertainty;
        std::string record; // the points and the fit's values (FitRecordJson), for the registry
    };
    void OfferFittedTable(const TankFields& fields, FittedTableOffer offer);
    // ± on the lengths and the tilt of a tank computed from its dimensions, for the
    // uncertainty of its table (none: all zero). Kept for this session only: they belong to
    // the tank in hand, not to every tank after it.
    const DimensionTolerances& dimensionTolerances() const { return tolerances_; }
    void SetDimensionTolerances(const DimensionTolerances& tolerances) { tolerances_ = tolerances; }
    // Measured points from a text file or, through the office, a workbook (its sheet and
    // columns as chosen; the sheet read is named in the result, and empty for a text file).
    // `fileUnits`: the units of the file's levels and volumes, converted to mm and m³.
    Result<WorkbookPoints> LoadMeasuredPoints(const std::filesystem::path& file,
                                              const PointsSheetChoice& choice = {},
                                              const units::TableUnits& fileUnits = {});
    // The geometry of one type fitted to measured points (`setup.code`), or every geometry
    // ranked by how well it fits them, best first.
    Result<GeometryFit> FitMeasurements(const std::vector<MeasuredPoint>& points,
                                        const FitSetup& setup) const;
    std::vector<RankedFit> RankMeasurements(const std::vector<MeasuredPoint>& points,
                                            const FitSetup& setup) const;
    // The table on show against measured points, whose levels count from the gauge's zero,
    // `levelOffset` mm above the table's.
    TableAcceptance CheckTableAgainstMeasurements(const std::vector<MeasuredPoint>& points,
                                                  const Tolerance& tolerance,
                                                  double levelOffset) const;
    // The sheets of a workbook in their order.
    Result<std::vector<std::string>> WorkbookSheetNames(const std::filesystem::path& file);
    // The catalogue entry of a geometry code (the first), or -1.
    int TypeIndexOfCode(int code) const;
    void AcceptGeneratedTable(CalibrationTable&& table) {
        std::string fitRecord = std::exchange(generationFitRecord_, {});
        ReplaceTable(std::move(table));
        tableFitRecord_ = std::move(fitRecord);
    }
    // A computed table from the registry made the table on show, as it was stored.
    void ShowStoredTable(CalibrationTable&& table) {
        generationFitRecord_.clear();
        ReplaceTable(std::move(table));
    }
    // The points and the fit's values of a table on show generated from a fit; empty for any
    // other table.
    const std::string& fitRecordOfTable() const { return tableFitRecord_; }

    // --- The table files.
    // Remembers the folder of a chosen file, where the next dialog opens (also at the next
    // start).
    void RememberFolderOf(const std::filesystem::path& file);
    void RememberOpenedName(std::string name) { lastOpenName_ = std::move(name); }
    // A file is saved only where files can be made: refused naming the folder otherwise (the
    // table savers ask it themselves).
    static Result<> CheckSaveFolder(const std::filesystem::path& file);
    Result<> SaveTextTable(const std::filesystem::path& file, const TankFields& fields,
                           FileProgress& progress) const;
    // Opening a file reads it into a table of its own: the table on show, the type and the
    // fields stay as they are until a load succeeds and ShowOpenedTable takes its table.
    struct TextTableOpening {
        TextTableLoad load;
        CalibrationTable table;
    };
    // `fileUnits`: the units of the file's numbers (ReadTextTable).
    TextTableOpening OpenTextTable(const std::filesystem::path& file, std::int32_t step,
                                   FileProgress& progress, const units::TableUnits& fileUnits = {});
    // The table of a successful load becomes the table on show (a loaded table has no type).
    void ShowOpenedTable(CalibrationTable&& table);

    // --- Workbooks, through the office suite. These may run on a worker thread; the table
    // must not change meanwhile.
    // Whether a usable office was found at start (without starting it): the dialogs offer
    // the workbook formats only then.
    bool officeFound() const { return officeFound_; }
    // The template the workbook is made from: "tables/<language>_template.xlt".
    std::filesystem::path WorkbookTemplate() const;
    // The title block says what the fields say of the tank, its type and today's date.
    Result<> SaveWorkbook(const std::filesystem::path& file, office::SpreadsheetFormat format,
                          const TankFields& fields, FileProgress& progress) const;
    // `showFaultyCell`: a workbook that fails to load stays open in the office, shown with
    // the faulty cell selected (where the office has a display). As for a text file, the
    // table read is shown only by ShowOpenedTable (on the window's thread). Numbers in B and
    // C above row 9 refuse the load (`load.numbersAboveRow`) unless `numbersAboveAccepted`.
    struct WorkbookOpening {
        WorkbookLoad load;
        CalibrationTable table;
    };
    WorkbookOpening OpenWorkbook(const std::filesystem::path& file, std::int32_t step,
                                 bool showFaultyCell, FileProgress& progress,
                                 bool numbersAboveAccepted = false);
    // The same with every choice of the reading given (the row the table starts on, whether
    // repaired cells are written back); the separator and the precision are the program's.
    WorkbookOpening OpenWorkbook(const std::filesystem::path& file, WorkbookReading reading,
                                 FileProgress& progress);

    // --- The certificate (through the office suite, as the workbooks).
    // The template: "tables/<language>_template.dot".
    std::filesystem::path CertificateTemplate() const;
    // Reaches the office and makes the certificate's document from the template.
    Result<std::unique_ptr<CertificateExport>> BeginCertificate() const;
    // The fields of the certificate: the type's form and ends only while the type list
    // names a type (not for "Неизвестно").
    CertificateFields CertificateFieldsFor(const TankFields& fields, bool providedByCustomer) const;

    // --- The printed report: the details asked for, the fields and the table on show.
    ReportInputs ReportFor(const ReportDetails& details, const TankFields& fields) const;

    // --- The gauge.
    gauge::WriteInputs WriteInputsFor(const TankFields& fields) const;
    std::string ExchangePeriodText() const;
    struct PeriodChange {
        std::optional<std::string> warning; // the entry was refused; the period stays
        Result<> saved;                     // written to table.ini
    };
    PeriodChange SetExchangePeriod(std::string_view enteredSeconds);

    // --- The interface language of the next start ("RU" or "EN"), written to table.ini.
    Result<> SetNextLanguage(std::string_view code);

    // --- The units the table is shown in (the list, the panel, the graph), kept in table.ini.
    // The table itself, its text files and the gauges stay in mm and m³.
    const units::TableUnits& shownUnits() const { return settings_.shownUnits(); }
    Result<> SetShownUnits(const units::TableUnits& shown) {
        return settings_.SetShownUnits(shown);
    }

    // --- The controlled-level panel, in the units shown.
    std::string DefaultFlangeText() const;
    std::optional<std::string> ClampControlledText(ControlledInput input,
                                                   const std::string& text) const;
    Result<ControlledLevelTexts> ConvertControlledLevel(std::optional<ControlledInput> entered,
                                                        const ControlledLevelTexts& fields) const;

    // --- The registry: the tank, and the revision, the table on show came from or was saved
    // as. Whatever table takes its place (a calculation, a file, a gauge read) ends that.
    const std::optional<TableInRegistry>& tableInRegistry() const { return tableInRegistry_; }
    void SetTableInRegistry(TableInRegistry place) { tableInRegistry_ = std::move(place); }

    // --- Closing: the precision in use is written back to the settings.
    void Close();

private:
    void ReplaceTable(CalibrationTable&& table) {
        table_ = std::move(table);
        tableInRegistry_.reset();
        tableFitRecord_.clear();
    }
    void WithdrawTable() { ReplaceTable(CalibrationTable()); }
    // The catalogue entry the fields name; nothing for a loaded table or no choice.
    const TankType* KnownType(const TankFields& fields) const;
    // The tank's height as a table file and a gauge take it: the H field's, or for a kind
    // whose H is no height the table's top level.
    std::string TankHeightText(const TankFields& fields) const;
    std::filesystem::path programDir_;
    char decimalSeparator_;
    Settings settings_;
    std::string languageCode_;
    std::vector<TankType> tankTypes_;
    struct OfferedFit {
        TankFields fields;
        FittedTableOffer offer;
    };
    std::optional<OfferedFit> offeredFit_;
    DimensionTolerances tolerances_;
    int shownTypeIndex_ = -1;
    CalibrationTable table_;
    std::optional<TableInRegistry> tableInRegistry_;
    std::string generationFitRecord_; // of the fit the generation under way takes
    std::string tableFitRecord_;
    office::uno::OfficeSetup officeSetup_;
    bool officeFound_ = false;
    std::filesystem::path tableDir_;
    std::string lastOpenName_;
    gauge::LinkState link_;
    gauge::AccessMembers access_;
    float defaultAccessCode_;
};
