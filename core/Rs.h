#pragma once
// Resource strings: every message, caption and report line the program produces.
// Each has an identifier that says what it is and a key ("_STR_004") under which a language
// file can translate it (the table in Rs.cpp pairs them); the default
// texts are Russian. Texts with placeholders take %s and %d in order (see Format).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rs {

enum class Id {
    HeightLabel,
    ShellLengthLabel,
    HeadLengthLabel,
    WidthLabel,
    CreateTableFirst,
    MillimetreUnit,
    CubicMetreUnit,
    UnknownTankType,
    ComplexShape,
    ReportHeadHeight,
    ReportTitle,
    ReportComputedLine1,
    ReportComputedLine2,
    ReportComputedLine3,
    ReportComputedLine4,
    ReportSuppliedByCustomer,
    ReportOrganisation,
    ReportGaugeType,
    ReportSerialNumbers,
    ReportTankHeading,
    ReportTankVolume,
    ReportTankShape,
    ReportTankHeight,
    ReportShellLength,
    ReportHeadShape,
    ReportNoticeLine1,
    ReportNoticeLine2,
    ReportNoticeLine3,
    ReportSignatureLine,
    ReportPageOf,
    ReportPageSerialNumbers,
    ReportColumnTitles,
    ReportColumnUnits,
    FreeMemory,
    EnterStep,
    TooManyUnknowns,
    TiltTooLarge,
    ValuesInvalid,
    Computing,
    NumberInvalid,
    VolumeOver9999,
    WordNotAvailable,
    WordDocumentNotOpened,
    AskSuppliedByCustomer,
    OriginSuppliedByCustomer,
    OriginComputed,
    ExportingToWord,
    UnknownTypeShown,
    AskShowDocument,
    SupportMessageSubject,
    OpenFilter,
    SaveFilter,
    ReadingFile,
    ExcelNotAvailable,
    WorkbookNotOpened,
    SavingFile,
    SavingToExcel,
    PortOpenFailed,
    GaugeReading,
    GaugeTableRead,
    GaugeNotAnswering,
    GaugeWriteDone,
    GaugeMaxPoints,
    GaugeTableNotWritten,
    GaugeAddressError,
    GaugeWriteRefused,
    GaugeChecksumError,
    GaugeWriting,
    VolumeAxisTitle,
    LevelAxisTitle,
    GraphReadout,
    VersionWord,
    ProgramName,
    TextFileLineError,
    FileTooManyPoints,
    AdministratorLevelCaption,
    PasswordCaption,
    SettingAdministratorLevel,
    SettingUserLevel,
    AdministratorLevelSet,
    UserLevelSet,
    AdministratorLevelRefused,
    UserLevelRefused,
    CommandCancelled,
    NumberExpected,
    ParameterNotSupported,
    UserLevelCaption,
    FileLoadError,
    SourceTableNotRising,
    SourceTableTooShort,
    FileLineError,
    DatedWord,
    PortOpenFailedNamed,
    AttentionCaption,
    WarningCaption,
    MessageCaption,
    ErrorCaption,
    InformationCaption,
    // Texts of this program beyond the classic set.
    TooManyPoints,
    NoTankType,
    PictureNotLoaded,
    NotANumber,
    BelowTable,
    AboveTable,
    GaugeTooManyPoints,
    GaugeLevelTooHigh,
    GaugeVolumeTooLarge,
    PrintFailed,
    GaugeBadPointCount,
    GaugeBadStep,
    GaugeTableMatches,
    GaugeTableDiffers,
    SettingNotSaved,
    NegativeTilt,
    NotARegularFile,
    ReportFileNotWritten,
    NotATableFile,
    StepTooLarge,
    GaugeFirstLevelOutOfRange,
    GaugeHeightOutOfRange,
    GaugeStepOutOfRange,
    GaugeVolumeOutOfRange,
    GaugeScaledVolumeOutOfRange,
    GaugeFileStepTooLarge,
    GaugeHoldsNoTable,
    WorkbookNotSaved,
    FaultyCell,
    RepairedCellsNotSaved,
    OfficeOpenFilter,
    OfficeSaveFilter,
    CertificateNotSaved,
    CertificateLevelHeading,
    CertificateVolumeHeading,
    CertificateKHeading,
    CertificatePercentHeading,
    CertificateSaveFilter,
    ManualMissing,
    NothingOpens,
    SaveTableCaption,
    OpenTableCaption,
    ToWordCaption,
    LanguageAtNextStart,
    GaugeNameOrin,
    GaugeNameUzk310B204,
    GaugeNameUzk400,
    GaugeNameUzk310B211,
    StatusTableSummary,
    StatusSaved,
    StatusOpened,
    StatusPrintedToFile,
    StatusPrinted,
    StatusDocumentSaved,
    GaugeWriteCancelled,
    GaugeCheckCancelled,
    GaugeReadCancelled,
    CheckField,
    PointLineInvalid,
    PointVolumeNegative,
    NoMeasuredPoints,
    FitNothingFree,
    FitTooFewPoints,
    FitNotConverged,
    FitUndetermined,
    FitNameHeight,
    FitNameShellLength,
    FitNameEndLength,
    FitNameWidth,
    FitNameTilt,
    FitNameLevelOffset,
    FitNameDeadVolume,
    Count
};

// Current text of a string: the translation if one was set, else the default.
const std::string& Text(Id id);

// Key of a string in language files, e.g. "_STR_004".
std::string_view Key(Id id);

// Finds a string by its key; false when there is no such key.
bool FindByKey(std::string_view key, Id& id);

// Replaces the text of a string for the rest of the run (language files).
void SetText(Id id, std::string text);

// Restores every default text.
void ResetTexts();

using FormatArg = std::variant<std::string, std::int64_t>;

// Fills %s and %d in order with the arguments ("%%" is a literal percent sign).
// A placeholder without an argument is left out.
std::string Format(std::string_view pattern, const std::vector<FormatArg>& args);

inline std::string Format(Id id, const std::vector<FormatArg>& args) {
    return Format(Text(id), args);
}

} // namespace rs
