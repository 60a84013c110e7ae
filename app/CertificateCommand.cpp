// "Передать в Word": the table on show as a calibration certificate made from the template,
// through the office suite. The office work runs on a worker while the window stays alive;
// the questions are asked in between.

#include "app/Dialogs.h"
#include "app/MessageService.h"
#include "app/OfficeTransfer.h"
#include "app/ProgressForm.h"
#include "app/RsQt.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// The save dialog's filters, in order.
constexpr office::DocumentFormat kCertificateFormats[] = {
    office::DocumentFormat::Word97, office::DocumentFormat::Word2007, office::DocumentFormat::Pdf};

// The name's own extension decides where it is one of the three; else the chosen filter.
office::DocumentFormat ChosenFormat(const Dialogs::FileChoice& choice) {
    if (const auto named = office::DocumentFormatOfName(choice.path.toStdString()))
        return *named;
    const int index = std::clamp(choice.filterIndex, 1, int(std::size(kCertificateFormats)));
    return kCertificateFormats[index - 1];
}

} // namespace

void TMainForm::ToWordExecute() {
    if (busy_)
        return;
    if (app_->table().RowCount() == 0) {
        env_.messages->Warning(this, RsQ(rs::Id::CreateTableFirst));
        return;
    }
    const auto choice = env_.dialogs->SaveFile(this, RsQ(rs::Id::ToWordCaption),
                                               QString::fromStdString(app_->tableDir()),
                                               RsQ(rs::Id::CertificateSaveFilter), "doc");
    if (!choice)
        return;
    const std::filesystem::path file = choice->path.toStdString();
    app_->RememberFolderOf(file);
    if (const auto writable = app_->CheckSaveFolder(file); !writable) {
        ShowRefusal(writable.error());
        return;
    }
    const office::DocumentFormat format = ChosenFormat(*choice);

    auto begun = RunOfficeTransfer([&] { return app_->BeginCertificate(); });
    std::unique_ptr<CertificateExport> certificate = begun ? std::move(*begun) : nullptr;
    // The export is ended (its document closed, an office it started ended) on the worker:
    // that talks to the office too.
    const auto endExport = [&] {
        RunOfficeTransfer([&] {
            certificate.reset();
            return true;
        });
    };
    if (closeWhenIdle_) {
        endExport();
        close();
        return;
    }
    if (!begun) {
        ShowRefusal(begun.error());
        return;
    }

    const bool provided =
        env_.messages->Ask(this, RsQ(rs::Id::MessageCaption), RsQ(rs::Id::AskSuppliedByCustomer));
    const CertificateFields fields = app_->CertificateFieldsFor(Fields(), provided);
    Result<> written;
    {
        CrossThreadProgress progress(*ProgressForm_);
        written = RunOfficeTransfer(
            [&] { return certificate->Write(fields, app_->table(), file, format, progress); });
    }
    if (closeWhenIdle_ || !written) {
        endExport();
        if (closeWhenIdle_)
            close();
        else
            ShowRefusal(written.error());
        return;
    }

    Confirm(rs::Id::StatusDocumentSaved, file);
    RegistryDesk::Happening happening;
    happening.kind = registry::EventKind::Certificate;
    happening.fileName = file.string();
    RecordInRegistry(happening);
    const bool show =
        env_.messages->Ask(this, RsQ(rs::Id::MessageCaption), RsQ(rs::Id::AskShowDocument));
    const auto shown = RunOfficeTransfer([&] {
        const auto how = certificate->Finish(show);
        certificate.reset();
        return how;
    });
    if (shown == CertificateExport::Shown::ByDesktop) {
        const QString path = QString::fromStdString(file.string());
        if (env_.openWithDesktop)
            env_.openWithDesktop(path);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    if (closeWhenIdle_)
        close();
}
