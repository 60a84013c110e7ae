#pragma once
// The questions commands ask the user through dialogs (file names, the step of a table
// being opened), behind an interface so that tests can answer them in advance.

#include "application/RegistryDesk.h"
#include "core/Units.h"
#include "fit/WorkbookPoints.h"
#include "reports/ReportInputs.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;
class TDivForm;
class TPrnInfoForm;
class MessageService;

class Dialogs {
public:
    struct FileChoice {
        QString path;
        int filterIndex = 1; // 1-based, as the filter list is written
    };

    virtual ~Dialogs() = default;
    // Filters are written "Name|*.ext|Name|*.ext".
    virtual std::optional<FileChoice> OpenFile(QWidget* owner, const QString& title,
                                               const QString& folder, const QString& lastName,
                                               const QString& filters) = 0;
    virtual std::optional<FileChoice> SaveFile(QWidget* owner, const QString& title,
                                               const QString& folder, const QString& filters,
                                               const QString& defaultSuffix) = 0;
    // The step for opening a table, a whole number of at least 1; nothing when cancelled.
    virtual std::optional<int> AskStep(QWidget* owner) = 0;
    // The units of the levels and volumes of a table file being opened; nothing when cancelled.
    virtual std::optional<units::TableUnits> AskFileUnits(QWidget* owner) = 0;
    // The details printed on the report's title page; nothing when cancelled.
    virtual std::optional<ReportDetails> AskReportDetails(QWidget* owner) = 0;
    // Lets the user choose and set up the printer (or a PDF file); false when cancelled.
    virtual bool ChoosePrinter(QWidget* owner, QPrinter& printer) = 0;
    // The sheet and the columns of a workbook's measured points, `why` shown above them
    // (empty: nothing to say); nothing when cancelled.
    virtual std::optional<PointsSheetChoice> AskPointsSource(QWidget* owner,
                                                             const std::vector<std::string>& sheets,
                                                             const PointsSheetChoice& proposed,
                                                             const QString& why) = 0;
    // The tolerances of a computed tank's dimensions, starting from `current`; nothing when
    // cancelled.
    virtual std::optional<DimensionTolerances>
    AskTolerances(QWidget* owner, const DimensionTolerances& current) = 0;
    // Where the table on show goes in the registry: a site and a tank, chosen among `known`
    // or typed, and a note, starting from `proposed`; nothing when cancelled.
    struct RegistryPlace {
        std::string site;
        std::string tank;
        std::string note;
    };
    virtual std::optional<RegistryPlace>
    AskRegistryPlace(QWidget* owner, const std::vector<RegistryDesk::SiteTanks>& known,
                     const RegistryPlace& proposed) = 0;
    // The serial line a site is commissioned on (among `ports`, or typed) and whether each
    // table is checked after writing; nothing when cancelled.
    struct CommissioningLine {
        QString port;
        bool verify = true;
    };
    virtual std::optional<CommissioningLine>
    AskCommissioningLine(QWidget* owner, const std::string& siteName, const QStringList& ports,
                         const CommissioningLine& proposed) = 0;
};

// The desktop's file dialogs and the step dialog.
class QtDialogs final : public Dialogs {
public:
    QtDialogs(TDivForm& stepDialog, TPrnInfoForm& detailsDialog, MessageService& messages);

    std::optional<FileChoice> OpenFile(QWidget* owner, const QString& title, const QString& folder,
                                       const QString& lastName, const QString& filters) override;
    std::optional<FileChoice> SaveFile(QWidget* owner, const QString& title, const QString& folder,
                                       const QString& filters,
                                       const QString& defaultSuffix) override;
    std::optional<int> AskStep(QWidget* owner) override;
    std::optional<units::TableUnits> AskFileUnits(QWidget* owner) override;
    std::optional<ReportDetails> AskReportDetails(QWidget* owner) override;
    bool ChoosePrinter(QWidget* owner, QPrinter& printer) override;
    std::optional<PointsSheetChoice> AskPointsSource(QWidget* owner,
                                                     const std::vector<std::string>& sheets,
                                                     const PointsSheetChoice& proposed,
                                                     const QString& why) override;
    std::optional<DimensionTolerances> AskTolerances(QWidget* owner,
                                                     const DimensionTolerances& current) override;
    std::optional<RegistryPlace> AskRegistryPlace(QWidget* owner,
                                                  const std::vector<RegistryDesk::SiteTanks>& known,
                                                  const RegistryPlace& proposed) override;
    std::optional<CommissioningLine>
    AskCommissioningLine(QWidget* owner, const std::string& siteName, const QStringList& ports,
                         const CommissioningLine& proposed) override;

private:
    TDivForm& stepDialog_;
    TPrnInfoForm& detailsDialog_;
    MessageService& messages_;
};

// "Name|*.a;*.b|Other|*.c" → the Qt form "Name (*.a *.b);;Other (*.c)".
QString ToQtFilter(const QString& filters);

// The extension of a filter's first pattern: "Книга Excel 2007–365 (*.xlsx)" → "xlsx".
QString FilterSuffix(const QString& qtFilter);
