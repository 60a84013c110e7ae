#pragma once
// One export of the certificate through the office: the office reached (attached to, or
// started by this export), a document made from the certificate template, filled and saved,
// then shown to the user or closed. An office this export started is ended again when the
// certificate is not shown in it and the office holds no other document. May run on a worker
// thread; the table must not change meanwhile.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "files/FileProgress.h"
#include "platform/office/uno/LibreOffice.h"
#include "reports/Certificate.h"

#include <filesystem>
#include <memory>

class CertificateExport {
public:
    // The office reached and the template opened: refused with the office-not-available or
    // the document-not-opened text (an office started for nothing is ended again).
    static Result<std::unique_ptr<CertificateExport>>
    Begin(const office::uno::OfficeSetup& setup, const std::filesystem::path& templateFile);
    ~CertificateExport();
    CertificateExport(const CertificateExport&) = delete;
    CertificateExport& operator=(const CertificateExport&) = delete;

    // Fills the document and saves it; refused with the certificate-not-saved text.
    Result<> Write(const CertificateFields& fields, const CalibrationTable& table,
                   const std::filesystem::path& file, office::DocumentFormat format,
                   FileProgress& progress);

    // How the saved certificate reaches the user's eyes.
    enum class Shown {
        InOffice,  // opened in an office window
        ByDesktop, // to be opened with the desktop's application for its type
        Not,
    };
    // Ends the export: the document is closed; with `show`, the saved file is opened in the
    // office where it has a display and the file is a Word document, else it is left to the
    // desktop.
    Shown Finish(bool show);

private:
    CertificateExport(std::unique_ptr<office::uno::LibreOffice> office,
                      std::unique_ptr<office::TextDocument> document);
    void CloseAndLeaveOfficeAsFound();

    std::unique_ptr<office::uno::LibreOffice> office_;
    std::unique_ptr<office::TextDocument> document_;
    std::filesystem::path saved_;
    office::DocumentFormat savedFormat_ = office::DocumentFormat::Word97;
};
