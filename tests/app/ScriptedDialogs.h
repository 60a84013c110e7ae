/*
 * Answers a window's questions without showing anything on screen. A test fills the queues before
 * it triggers an action, and each question takes the front entry of the queue for its kind.
 * Opening and saving share one queue, so their answers must be pushed in the order the actions
 * will ask. Several questions also store what the caller offered, which the test reads once the
 * action is over.
 */
#pragma once
// Answers the dialogs from prepared answers; nothing means "cancelled". Printing goes to
// a PDF file.

#include "app/Dialogs.h"
#include "reports/ReportPdf.h"

#include <QPrinter>
#include <deque>
#include <optional>

class ScriptedDialogs final : public Dialogs {
public:
    // The folder and filters are stored before the queue is read, so they are up to date even when
    // the answer is a cancel.
    std::optional<FileChoice> OpenFile(QWidget*, const QString&, const QString& folder,
                                       const QString&, const QString& filters) override {
        lastFolder = folder;
        lastFilters = filters;
        return Next(files);
    }
    // The filters are the fourth argument here but the fifth in OpenFile, and both end up in
    // `lastFilters`.
    std::optional<FileChoice> SaveFile(QWidget*, const QString&, const QString& folder,
                                       const QString& filters, const QString&) override {
        lastFolder = folder;
        lastFilters = filters;
        return Next(files);
    }
    std::optional<int> AskStep(QWidget*) override { return Next(steps); }
    // Unscripted, a file is in mm and m³ as the dialog proposes.
    std::optional<units::TableUnits> AskFileUnits(QWidget*) override {
        // An empty queue means the default units here, not a cancel as with the other questions.
        // To cancel, a test has to push std::nullopt itself.
        return fileUnits.empty() ? std::optional(units::TableUnits{}) : Next(fileUnits);
    }
    std::optional<PointsSheetChoice> AskPointsSource(QWidget*,
                                                     const std::vector<std::string>& sheets,
                                                     const PointsSheetChoice&,
                                                     const QString& why) override {
        offeredSheets = sheets;
        pointsSourceQuestion = why;
        return Next(pointsSources);
    }
    std::optional<ReportDetails> AskReportDetails(QWidget*) override { return Next(details); }
    std::optional<DimensionTolerances> AskTolerances(QWidget*,
                                                     const DimensionTolerances&) override {
        return Next(tolerances);
    }
    std::optional<RegistryPlace> AskRegistryPlace(QWidget*,
                                                  const std::vector<RegistryDesk::SiteTanks>& known,
                                                  const RegistryPlace& proposed) override {
        knownSites = known;
        proposedPlace = proposed;
        return Next(registryPlaces);
    }
    std::optional<CommissioningLine> AskCommissioningLine(QWidget*, const std::string&,
                                                          const QStringList&,
                                                          const CommissioningLine&) override {
        return Next(commissioningLines);
    }
    // Prints into `pdfPath`; an empty path cancels.
    bool ChoosePrinter(QWidget*, QPrinter& printer) override {
        // The path is not used up by printing: it serves further prints until the test changes it.
        if (pdfPath.isEmpty())
            return false;
        SetUpPdfPrinter(printer, pdfPath);
        return true;
    }

    std::deque<std::optional<FileChoice>> files;
    std::deque<std::optional<int>> steps;
    std::deque<std::optional<units::TableUnits>> fileUnits;
    std::deque<std::optional<ReportDetails>> details;
    std::deque<std::optional<PointsSheetChoice>> pointsSources;
    std::deque<std::optional<DimensionTolerances>> tolerances;
    std::deque<std::optional<RegistryPlace>> registryPlaces;
    std::deque<std::optional<CommissioningLine>> commissioningLines;
    std::vector<RegistryDesk::SiteTanks> knownSites; // offered by the last registry question
    RegistryPlace proposedPlace;
    std::vector<std::string> offeredSheets; // by the last question about a workbook's points
    QString pointsSourceQuestion;
    QString pdfPath;
    QString lastFolder;
    QString lastFilters;

private:
    // T is itself an optional, so T{} is the empty one and an exhausted queue reads as
    // "cancelled". With `files` holding A and then nullopt, the first call gives A, the second a
    // cancel, and so does the third.
    template <typename T>
    static T Next(std::deque<T>& answers) {
        if (answers.empty())
            return T{};
        T answer{};
        // pop_front returns nothing, so the answer is swapped out first, leaving an empty optional
        // to be dropped.
        std::swap(answer, answers.front());
        answers.pop_front();
        return answer;
    }
};
