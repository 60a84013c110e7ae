/*
 * Holds the state behind the window and carries out its commands on the settings, the tank
 * catalogue, the table on show and a fit on offer. Tank fields arrive as texts: CheckTank turns
 * them into a tank, BeginGeneration withdraws the old table and returns the options for
 * calculating the next, and the save, report and gauge methods read table_. Opening a file takes
 * two steps: an Open method fills a separate table, and ShowOpenedTable then puts it in place of
 * the current one. Workbook files are handled through an office obtained from ReachForWorkbooks,
 * and refusals go back to the caller as Result values.
 */
#include "application/Application.h"

#include "ancillary/VersionInfo.h"
#include "application/TableFolder.h"
#include "calc/TankKind.h"
#include "core/NumberText.h"
#include "files/TextTableWriter.h"
#include "files/WorkbookWriter.h"
#include "fit/TableUncertainty.h"
#include "fit/WorkbookPoints.h"
#include "gauge/AccessCode.h"
#include "platform/SettingsLocation.h"
#include "platform/WritableFolder.h"
#include "platform/office/uno/LibreOffice.h"

#include <QDate>
#include <QLoggingCategory>
#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(officeLog, "livex.office")

// The reason behind a refusal of the office goes to the log; the user sees the message.
void LogOfficeReason(const Refusal& refusal) {
    if (!refusal.reason.empty())
        qCWarning(officeLog, "%s", refusal.reason.c_str());
}

// Attach to the program's office or start it; refused with the workbook message.
Result<std::unique_ptr<office::Office>> ReachForWorkbooks(const office::uno::OfficeSetup& setup) {
    // A failure is logged here, so the callers pass the error on without logging it again. The
    // user gets the general workbook message; the office's own message goes along as the reason.
    auto reached = office::uno::ReachOffice(setup);
    if (!reached) {
        qCWarning(officeLog, "the office cannot be reached: %s", reached.error().message.c_str());
        return Refuse(rs::Id::ExcelNotAvailable, {}, reached.error().message);
    }
    return std::unique_ptr<office::Office>(std::move(*reached));
}

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// settings_ must therefore be declared before languageCode_, languageCode_ and programDir_ before
// tankTypes_, and officeSetup_ before officeFound_, since each later one is computed from the
// earlier. A language code given in the setup bypasses ChooseLanguage altogether.
Application::Application(const ApplicationSetup& setup)
    : programDir_(setup.programDir), decimalSeparator_(setup.decimalSeparator),
      settings_(setup.readOnlySettings ? ExistingSettingsFile(setup.programDir)
                                       : SettingsFile(setup.programDir)),
      languageCode_(setup.languageCode ? *setup.languageCode
                                       : settings_.ChooseLanguage(
                                             DefaultLanguageCode(setup.userLanguageIsRussian))),
      // The catalogue is the program's own, as shipped, wherever the settings are kept.
      tankTypes_(ReadTankTypes(IniFile(ShippedSettingsFile(setup.programDir)), languageCode_,
                               programDir_)),
      officeSetup_(office::uno::DefaultOfficeSetup(settings_.officeProgram())),
      officeFound_(office::uno::FindOffice(officeSetup_).has_value()),
      tableDir_(FirstTableFolder(settings_, programDir_, setup.documentsDir)),
      defaultAccessCode_(gauge::DefaultAccessCode(settings_.accessCodeText())) {
    access_.accessCode = defaultAccessCode_;
}

// Choosing the type already shown, or an index outside the catalogue, returns nothing and leaves
// the table alone. A real change withdraws the table, which belonged to the former type. After
// EnterLoadedTable the shown index is -1, so any catalogue entry counts as a change again.
std::optional<Application::TypeChange> Application::SelectType(int index) {
    if (index == shownTypeIndex_ || index < 0 || index >= static_cast<int>(tankTypes_.size()))
        return std::nullopt;
    shownTypeIndex_ = index;
    WithdrawTable();
    const TankType& type = tankTypes_[static_cast<std::size_t>(index)];
    return TypeChange{type, InputSetupForCode(type.code)};
}

std::filesystem::path Application::BlankPicturePath() const {
    return programDir_ / "images" / "white.bmp";
}

// Takes the type from the catalogue by list index. With no valid type chosen, the texts go back as
// they were entered, together with the refusal, and nothing is prepared.
Application::TankCheck Application::CheckTank(const TankFields& fields) const {
    if (fields.typeIndex < 0 || fields.typeIndex >= static_cast<int>(tankTypes_.size()))
        return {fields.texts, Refuse(rs::Id::NoTankType)};
    const int code = tankTypes_[static_cast<std::size_t>(fields.typeIndex)].code;
    PreparedTankFields prepared = PrepareTankFields(code, fields.texts, decimalSeparator_);
    return {std::move(prepared.texts), std::move(prepared.tank), prepared.faultyField,
            prepared.inputs};
}

// The same check for a caller that already has a geometry code and input values; this one does not
// consult the catalogue.
Application::TankCheck Application::CheckTank(int code, const TankInputs& inputs) const {
    PreparedTankFields prepared = PrepareTankFields(code, inputs, decimalSeparator_);
    return {std::move(prepared.texts), std::move(prepared.tank), prepared.faultyField,
            prepared.inputs};
}

namespace {

// Compares the type and the eleven inputs that shape the tank, as text: "2500" and "2500.0" count
// as different tanks. The step and the full volume are left out on purpose of the comparison, so
// changing only the step still finds the same tank.
bool SameTank(const TankFields& a, const TankFields& b) {
    const TankInputTexts &x = a.texts, &y = b.texts;
    return a.typeIndex == b.typeIndex && x.height == y.height && x.shellLength == y.shellLength &&
           x.headLength == y.headLength && x.tilt == y.tilt && x.vesselCount == y.vesselCount &&
           x.crown == y.crown && x.knuckle == y.knuckle && x.bottom == y.bottom && x.top == y.top &&
           x.bottomHeight == y.bottomHeight && x.topHeight == y.topHeight;
}

} // namespace

// The old table and its fit record go first, whatever follows. The volume options then come from
// one source at most: the fit on offer if it was made for these same fields, otherwise the
// tolerances.
Application::GenerationStart Application::BeginGeneration(const TankFields& fields,
                                                          const Tank* tank) {
    WithdrawTable();
    generationFitRecord_.clear();
    GenerationStart start;
    start.options.style = {decimalSeparator_, settings_.kPrecision()};
    if (offeredFit_ && SameTank(offeredFit_->fields, fields)) {
        // Kept for the next calculation of the same tank (another step, say).
        start.options.volumeCorrection = offeredFit_->offer.correction;
        // The early return below keeps the tolerances out of a table that takes its uncertainty
        // from the fit.
        start.options.volumeUncertainty = offeredFit_->offer.uncertainty;
        generationFitRecord_ = offeredFit_->offer.record;
        return start;
    }
    if (offeredFit_) {
        // Set only if the discarded offer held a volume correction; an offer with nothing but an
        // uncertainty goes without this sign. It must be read before the reset, which destroys the
        // offer.
        start.correctionDropped = bool(offeredFit_->offer.correction);
        offeredFit_.reset();
    }
    // Without a tank there is no shape to work out an uncertainty from, so a null pointer leaves
    // the tolerances unused.
    if (tank && tolerances_.Any()) {
        start.options.volumeUncertainty =
            ToleranceTableUncertainty(ExactShapeOf(*tank), tank->vesselCount, tolerances_);
        start.options.tolerances = tolerances_;
    }
    return start;
}

// Replaces any earlier offer. The fields are stored with it because BeginGeneration uses the offer
// only while they still describe the same tank.
void Application::OfferFittedTable(const TankFields& fields, FittedTableOffer offer) {
    offeredFit_ = OfferedFit{fields, std::move(offer)};
}

// The file name decides how the points are read: a spreadsheet extension needs the office, and any
// other name is read as text without it.
Result<WorkbookPoints> Application::LoadMeasuredPoints(const std::filesystem::path& file,
                                                       const PointsSheetChoice& choice,
                                                       const units::TableUnits& fileUnits) {
    Result<WorkbookPoints> points;
    if (!office::SpreadsheetFormatOfName(file)) {
        points = ReadTextFilePoints(file);
    } else {
        auto office = ReachForWorkbooks(officeSetup_);
        if (!office)
            return std::unexpected(office.error());
        points = ReadWorkbookPoints(**office, file, choice);
        if (!points)
            LogOfficeReason(points.error());
    }
    // The conversion happens once, here, so the caller receives millimetres and cubic metres
    // whatever the file used: a level of 2.5 in metres becomes 2500.
    if (points) {
        for (MeasuredPoint& point : points->points) {
            point.level = units::ToMillimetres(point.level, fileUnits.level);
            point.volume = units::ToCubicMetres(point.volume, fileUnits.volume);
        }
    }
    return points;
}

Result<GeometryFit> Application::FitMeasurements(const std::vector<MeasuredPoint>& points,
                                                 const FitSetup& setup) const {
    return FitGeometry(points, setup);
}

std::vector<RankedFit> Application::RankMeasurements(const std::vector<MeasuredPoint>& points,
                                                     const FitSetup& setup) const {
    return RankTankTypes(points, setup);
}

TableAcceptance Application::CheckTableAgainstMeasurements(const std::vector<MeasuredPoint>& points,
                                                           const Tolerance& tolerance,
                                                           double levelOffset) const {
    return CheckTableAgainstPoints(table_, points, tolerance, levelOffset);
}

Result<std::vector<std::string>>
Application::WorkbookSheetNames(const std::filesystem::path& file) {
    auto office = ReachForWorkbooks(officeSetup_);
    if (!office)
        return std::unexpected(office.error());
    // The workbook is declared after the office and so is destroyed before it, while the office it
    // came from still exists. Read-only mode is enough for listing the sheets.
    auto workbook = (*office)->OpenWorkbook(file, office::OpenMode::ReadOnly);
    if (!workbook) {
        auto refused = Refuse(rs::Id::WorkbookNotOpened, {}, workbook.error().message);
        LogOfficeReason(refused.error());
        return refused;
    }
    return (*workbook)->SheetNames();
}

// Gives the position in the type list, or -1 when the catalogue lacks the code; if several entries
// share a code, the first one is returned.
int Application::TypeIndexOfCode(int code) const {
    const auto found = std::ranges::find(tankTypes_, code, &TankType::code);
    return found == tankTypes_.end() ? -1 : static_cast<int>(found - tankTypes_.begin());
}

// The refusal names the folder in the interface language, where the system's reason would
// come in the system's.
Result<> Application::CheckSaveFolder(const std::filesystem::path& file) {
    // Made absolute first, because a bare name such as "t.txt" has an empty parent path.
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    // Only an existing folder can be refused here; a missing one passes this check and is left to
    // the writer.
    if (std::filesystem::is_directory(folder) && !CanWriteIn(folder))
        return Refuse(rs::Id::FolderNotWritable, {folder.string()});
    return {};
}

void Application::RememberFolderOf(const std::filesystem::path& file) {
    tableDir_ = std::filesystem::absolute(file).parent_path();
    // A settings file that cannot be written only loses the folder for the next start.
    (void)settings_.SaveTableFolder(tableDir_);
}

Result<> Application::SaveTextTable(const std::filesystem::path& file, const TankFields& fields,
                                    FileProgress& progress) const {
    if (auto writable = CheckSaveFolder(file); !writable)
        return writable;
    return WriteTextTable(file, TankHeightText(fields), fields.texts.fullVolume, table_,
                          decimalSeparator_, progress);
}

std::string Application::TankHeightText(const TankFields& fields) const {
    // A vertical tank's H is its diameter; the file and the gauge are told how high its
    // levels reach.
    const TankType* type = KnownType(fields);
    const TankKind* kind = type ? tankkind::Find(type->code) : nullptr;
    // The highest level can be taken only from a table that is present. Before that, and for the
    // other kinds or an unknown type, the entered height is returned.
    if (kind && kind->body == TankBody::VerticalCylinder && table_.IsPresent())
        return numtext::FormatFixedTrimmed(table_.Header().maxLevel, 1, decimalSeparator_);
    return fields.texts.height;
}

// A table from a file belongs to no catalogue type, so the selection goes to -1 and the fit on
// offer is dropped. Without the -1, SelectType would ignore a click on the type that was shown
// before.
void Application::EnterLoadedTable() {
    shownTypeIndex_ = -1;
    tableInRegistry_.reset();
    offeredFit_.reset();
}

// Reads into the opening's own table, not into table_, so a refused file leaves the current table
// as it was. The caller checks the outcome before handing the table to ShowOpenedTable.
Application::TextTableOpening Application::OpenTextTable(const std::filesystem::path& file,
                                                         std::int32_t step, FileProgress& progress,
                                                         const units::TableUnits& fileUnits) {
    TextTableOpening opening;
    opening.load = ReadTextTable(file, step, {decimalSeparator_, settings_.kPrecision()},
                                 opening.table, progress, fileUnits);
    return opening;
}

void Application::ShowOpenedTable(CalibrationTable&& table) {
    EnterLoadedTable();
    ReplaceTable(std::move(table));
}

// With the language code RU this is tables/RU_template.xlt under the program folder.
std::filesystem::path Application::WorkbookTemplate() const {
    return programDir_ / "tables" / (languageCode_ + "_template.xlt");
}

Result<> Application::SaveWorkbook(const std::filesystem::path& file,
                                   office::SpreadsheetFormat format, const TankFields& fields,
                                   FileProgress& progress) const {
    // Checked before the office is reached, so that a folder without write access is refused
    // without starting the office for nothing.
    if (auto writable = CheckSaveFolder(file); !writable)
        return writable;
    auto office = ReachForWorkbooks(officeSetup_);
    if (!office)
        return std::unexpected(office.error());
    WorkbookTitle title;
    title.height = fields.texts.height;
    title.shellLength = fields.texts.shellLength;
    title.endLength = fields.texts.headLength;
    title.fullVolume = fields.texts.fullVolume;
    // An unknown type leaves the name, the width flag and the heads text at their initial values;
    // the workbook is still written.
    if (const TankType* type = KnownType(fields)) {
        title.typeName = type->name;
        title.endIsWidth = tankkind::ThirdIsWidth(type->code);
        title.heads = HeadsText(type->code, fields.texts);
    }
    // A fixed pattern, so the date reads the same in every interface language.
    title.date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    auto saved = WriteWorkbook(**office, WorkbookTemplate(), file, format, table_, title, progress);
    if (!saved)
        LogOfficeReason(saved.error());
    return saved;
}

// Packs the separate arguments for the overload below. The file's units keep the defaults of
// WorkbookReading; a caller with other units has to use that overload.
Application::WorkbookOpening Application::OpenWorkbook(const std::filesystem::path& file,
                                                       std::int32_t step, bool showFaultyCell,
                                                       FileProgress& progress,
                                                       bool numbersAboveAccepted) {
    WorkbookReading reading{step, {}, showFaultyCell};
    reading.numbersAboveAccepted = numbersAboveAccepted;
    return OpenWorkbook(file, reading, progress);
}

Application::WorkbookOpening Application::OpenWorkbook(const std::filesystem::path& file,
                                                       WorkbookReading reading,
                                                       FileProgress& progress) {
    WorkbookOpening opening;
    auto office = ReachForWorkbooks(officeSetup_);
    if (!office) {
        opening.load.outcome = std::unexpected(office.error());
        return opening;
    }
    // Filled in here for both overloads, replacing any style the caller passed. The reading is a
    // copy, so the caller's own stays unchanged and can be used for another attempt.
    reading.style = {decimalSeparator_, settings_.kPrecision()};
    opening.load = ReadWorkbook(**office, file, reading, opening.table, progress);
    if (!opening.load.outcome)
        LogOfficeReason(opening.load.outcome.error());
    // Looked at apart from the outcome, since a table can load well although its repaired workbook
    // could not be saved.
    if (opening.load.repairNotSaved)
        LogOfficeReason(*opening.load.repairNotSaved);
    return opening;
}

std::filesystem::path Application::CertificateTemplate() const {
    return programDir_ / "tables" / (languageCode_ + "_template.dot");
}

Result<std::unique_ptr<CertificateExport>> Application::BeginCertificate() const {
    return CertificateExport::Begin(officeSetup_, CertificateTemplate());
}

// Returns null when the type field shows the unknown-type text, even if the index is in range.
// Otherwise the pointer leads into tankTypes_ and holds only as long as that vector is not
// changed.
const TankType* Application::KnownType(const TankFields& fields) const {
    if (fields.typeName == rs::Text(rs::Id::UnknownTypeShown) || fields.typeIndex < 0 ||
        fields.typeIndex >= static_cast<int>(tankTypes_.size()))
        return nullptr;
    return &tankTypes_[static_cast<std::size_t>(fields.typeIndex)];
}

CertificateFields Application::CertificateFieldsFor(const TankFields& fields,
                                                    bool providedByCustomer) const {
    CertificateFields certificate;
    if (const TankType* type = KnownType(fields)) {
        certificate.shapeText = type->shapeText;
        // The template has no place of its own for the heads a kind takes with the tank: they
        // follow the catalogue's words for the ends.
        const std::string heads = HeadsText(type->code, fields.texts);
        // With the words "dished" and the heads "R 500" the text becomes "dished (R 500)"; without
        // heads the catalogue's words stand alone, with no empty brackets.
        certificate.bottomText =
            heads.empty() ? type->bottomText : type->bottomText + " (" + heads + ")";
    }
    certificate.height = fields.texts.height;
    certificate.shellLength = fields.texts.shellLength;
    certificate.headLength = fields.texts.headLength;
    certificate.step = fields.texts.step;
    certificate.fullVolume = fields.texts.fullVolume;
    certificate.providedByCustomer = providedByCustomer;
    certificate.programVersion = GetVersionText();
    certificate.decimalSeparator = decimalSeparator_;
    return certificate;
}

ReportInputs Application::ReportFor(const ReportDetails& details, const TankFields& fields) const {
    ReportInputs inputs;
    inputs.details = details;
    inputs.tank.typeName = fields.typeName;
    inputs.tank.heightText = fields.texts.height;
    inputs.tank.shellText = fields.texts.shellLength;
    inputs.tank.bottomLength = fields.texts.headLength;
    inputs.tank.volumeText = fields.texts.fullVolume;
    if (fields.typeIndex >= 0 && fields.typeIndex < static_cast<int>(tankTypes_.size())) {
        const TankType& type = tankTypes_[static_cast<std::size_t>(fields.typeIndex)];
        inputs.tank.shapeText = type.shapeText;
        inputs.tank.bottomText = type.bottomText;
        inputs.tank.headsText = HeadsText(type.code, fields.texts);
    }
    // Points at the live table instead of a copy: the report inputs must not outlive this object,
    // and a later change of the table shows through them.
    inputs.table = &table_;
    inputs.decimalSeparator = decimalSeparator_;
    return inputs;
}

gauge::WriteInputs Application::WriteInputsFor(const TankFields& fields) const {
    // The full volume goes in twice: as the text of the field and as the number from the table's
    // header.
    return {table_, TankHeightText(fields), fields.texts.fullVolume, table_.Header().fullVolume,
            decimalSeparator_};
}

std::string Application::ExchangePeriodText() const {
    return gauge::PeriodText(settings_.exchangePeriodMs(), decimalSeparator_);
}

// The warning and the result of saving are reported separately. The period that EnterPeriod
// returns is saved even when it comes with a warning, so the caller has to look at both.
Application::PeriodChange Application::SetExchangePeriod(std::string_view enteredSeconds) {
    const gauge::PeriodEntry entry =
        gauge::EnterPeriod(enteredSeconds, settings_.exchangePeriodMs(), decimalSeparator_);
    PeriodChange change{entry.warning, {}};
    if (const auto saved = settings_.SetExchangePeriodMs(entry.timeIntervalMs); !saved)
        change.saved = Refuse(rs::Id::SettingNotSaved,
                              {settings_.file().Path().string(), saved.error().message});
    return change;
}

Result<> Application::SetNextLanguage(std::string_view code) {
    // The refusal is worded anew to name the settings file, with the underlying message as its
    // second argument.
    if (const auto saved = settings_.SetNextLanguage(code); !saved)
        return Refuse(rs::Id::SettingNotSaved,
                      {settings_.file().Path().string(), saved.error().message});
    return {};
}

std::string Application::DefaultFlangeText() const {
    // The leading :: is needed: without it the name would find this member function, which takes
    // no arguments, and not the free one.
    return ::DefaultFlangeText(table_, decimalSeparator_, settings_.shownUnits());
}

std::optional<std::string> Application::ClampControlledText(ControlledInput input,
                                                            const std::string& text) const {
    // No value means there is nothing to clamp, either because the table has no rows or because
    // the field is empty.
    if (table_.RowCount() == 0 || text.empty())
        return std::nullopt;
    return ::ClampControlledText(table_, input, text, decimalSeparator_, settings_.shownUnits());
}

Result<ControlledLevelTexts>
Application::ConvertControlledLevel(std::optional<ControlledInput> entered,
                                    const ControlledLevelTexts& fields) const {
    return ::ConvertControlledLevel(table_, entered, fields, decimalSeparator_,
                                    settings_.shownUnits());
}

void Application::Close() {
    // A read-only settings folder only loses the precision; nothing else is saved on closing.
    settings_.SaveKPrecision();
}
