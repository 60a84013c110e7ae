/*
 * Runs one certificate export against an office process, from reaching the office to handing over
 * the saved file. Begin yields an object only once both the office and a document from the
 * template are in hand; Write then fills and saves that document, and Finish closes it and reports
 * how the file is to be shown. The destructor runs the same clean-up as Finish, so an export
 * dropped halfway still closes its document.
 */
#include "application/CertificateExport.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(certificateLog, "livex.office")

void LogReason(const std::string& what, const std::string& reason) {
    if (!reason.empty())
        qCWarning(certificateLog, "%s: %s", what.c_str(), reason.c_str());
}

} // namespace

Result<std::unique_ptr<CertificateExport>>
CertificateExport::Begin(const office::uno::OfficeSetup& setup,
                         const std::filesystem::path& templateFile) {
    auto office = office::uno::ReachOffice(setup);
    if (!office) {
        LogReason("the office cannot be reached", office.error().message);
        return Refuse(rs::Id::WordNotAvailable, {}, office.error().message);
    }
    auto document = (*office)->NewDocumentFromTemplate(templateFile);
    if (!document) {
        LogReason("the certificate template does not open", document.error().message);
        // No export object exists yet whose destructor could end the office, so it is done here.
        if ((*office)->StartedHere() && !(*office)->HoldsDocuments())
            (void)(*office)->Quit();
        return Refuse(rs::Id::WordDocumentNotOpened, {}, document.error().message);
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<CertificateExport>(
        new CertificateExport(std::move(*office), std::move(*document)));
}

CertificateExport::CertificateExport(std::unique_ptr<office::uno::LibreOffice> office,
                                     std::unique_ptr<office::TextDocument> document)
    : office_(std::move(office)), document_(std::move(document)) {}

CertificateExport::~CertificateExport() {
    CloseAndLeaveOfficeAsFound();
}

Result<> CertificateExport::Write(const CertificateFields& fields, const CalibrationTable& table,
                                  const std::filesystem::path& file, office::DocumentFormat format,
                                  FileProgress& progress) {
    auto written = WriteCertificate(*document_, fields, table, file, format, progress);
    // An empty reason is found in any message, so it logs nothing either.
    if (!written) {
        // The office's words once: a message that already holds them is not repeated.
        if (written.error().message.find(written.error().reason) == std::string::npos)
            LogReason("the certificate is not saved", written.error().reason);
        return written;
    }
    saved_ = file;
    savedFormat_ = format;
    return {};
}

CertificateExport::Shown CertificateExport::Finish(bool show) {
    (void)document_->Close();
    // saved_ stays empty until a Write succeeds, so a failed export shows nothing even when asked
    // to.
    if (!show || saved_.empty()) {
        CloseAndLeaveOfficeAsFound();
        return Shown::Not;
    }
    // The office would show a PDF as a drawing to edit; a viewer is what the user expects.
    if (office_->CanShowDocuments() && savedFormat_ != office::DocumentFormat::Pdf) {
        // On success office_ is kept; the destructor later quits it only if it holds no documents.
        // A failure falls through to the desktop.
        if (auto shown = office_->ShowFile(saved_); shown)
            return Shown::InOffice;
        else
            LogReason("the certificate cannot be shown in the office", shown.error().message);
    }
    CloseAndLeaveOfficeAsFound();
    return Shown::ByDesktop;
}

void CertificateExport::CloseAndLeaveOfficeAsFound() {
    if (document_)
        (void)document_->Close();
    if (office_ && office_->StartedHere() && !office_->HoldsDocuments())
        (void)office_->Quit();
    // With office_ null, a second call, such as the destructor's after Finish, skips the quit.
    office_.reset();
}
