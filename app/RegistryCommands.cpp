// The main window's registry: the "Реестр" window, the table on show saved as a revision,
// a revision made the table on show, two compared on the graph, and what happens to a
// registered table (written into a gauge, read, printed, a certificate) recorded on its tank.

#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/MessageService.h"
#include "app/ProgressForm.h"
#include "app/RegistryForm.h"
#include "app/RsQt.h"
#include "app/SiteCommissioningRun.h"
#include "gauge/ui/ReadTableCommand.h"
#include "gauge/ui/WriteTableCommand.h"
#include "reports/CommissioningReport.h"
#include "reports/ReportPdf.h"
#include "reports/graph_form.h"
#include "ui_main.h"

#include <QDate>
#include <QProgressBar>
#include <QStatusBar>

// The desk is made before the window, because the host carries a plain pointer to it. The three
// callbacks lead back into this class, so the registry window needs to know nothing of the main
// window.
void TMainForm::CreateRegistryForm() {
    registryDesk_ = std::make_unique<RegistryDesk>(*app_);
    TRegistryForm::Host host;
    host.desk = registryDesk_.get();
    host.messages = env_.messages;
    host.openRevision = [this](const TableInRegistry& place, RegistryDesk::RevisionOnShow&& shown) {
        ShowRegistryRevision(place, std::move(shown));
    };
    host.showComparison = [this](const RegistryDesk::Comparison& comparison) {
        ShowRegistryComparison(comparison);
    };
    host.commissionSite = [this](const registry::Site& site) {
        CommissionSite(site);
    };
    RegistryForm_ = new TRegistryForm(std::move(host), this);
}

void TMainForm::RegistryExecute() {
    // A refused refresh has already been reported by the registry window itself, so the command
    // just ends and nothing is shown.
    if (busy_)
        return;
    // The window stays open beside the main window; each showing reads the registry again.
    if (!RegistryForm_->Refresh())
        return;
    // Starts at the tank of the table on show. If the search typed there filters that tank out,
    // ChooseTank changes nothing and the window opens as the refresh left it.
    if (const auto& place = app_->tableInRegistry())
        RegistryForm_->ChooseTank(place->tank.id);
    RegistryForm_->show();
    RegistryForm_->raise();
    RegistryForm_->activateWindow();
}

// Asks for a site, a tank and a note, then saves the table on show as a revision there. An empty
// table, an unreadable registry or a cancelled dialog ends the command before anything is saved.
void TMainForm::SaveToRegistryExecute() {
    if (busy_)
        return;
    if (app_->table().RowCount() == 0) {
        env_.messages->Warning(this, RsQ(rs::Id::CreateTableFirst));
        return;
    }
    auto known = registryDesk_->Browse("");
    if (!known) {
        ShowRefusal(known.error());
        return;
    }
    // A table that already belongs to a tank proposes the same site and tank, so that saving it
    // again continues that tank's revisions. Otherwise the proposal stays empty.
    Dialogs::RegistryPlace proposed;
    if (const auto& place = app_->tableInRegistry()) {
        proposed.site = place->site.name;
        proposed.tank = place->tank.name;
    }
    const auto chosen = env_.dialogs->AskRegistryPlace(this, *known, proposed);
    if (!chosen)
        return;
    const auto saved =
        registryDesk_->SaveTableOnShow(chosen->site, chosen->tank, chosen->note, Fields());
    if (!saved) {
        ShowRefusal(saved.error());
        return;
    }
    // The dereference relies on a successful save having given the table on show its place in the
    // registry; keep it below the check of the result.
    const TableInRegistry& place = *app_->tableInRegistry();
    statusBar()->showMessage(
        RsQ(rs::Id::RegistrySaved, {place.site.name, place.tank.name, std::int64_t(saved->number)}),
        kConfirmationMs);
    // ChooseTank searches the rebuilt tree, so it must follow the refresh. A hidden window is left
    // alone, since RegistryExecute reads the registry again before showing it.
    if (RegistryForm_->isVisible() && RegistryForm_->Refresh())
        RegistryForm_->ChooseTank(place.tank.id);
}

// Makes a stored revision the table on show. A type index of zero or more restores the computed
// tank's inputs, a negative one switches to the mode for loaded tables. The place must carry a
// revision, as its number goes into the status message.
void TMainForm::ShowRegistryRevision(const TableInRegistry& place,
                                     RegistryDesk::RevisionOnShow&& shown) {
    if (busy_)
        return;
    const TankFields& fields = shown.fields;
    if (fields.typeIndex >= 0) {
        // A computed table: its type and the inputs it was computed from.
        ui_->TypeCombo->setCurrentIndex(fields.typeIndex);
        // Called directly because setCurrentIndex signals no change when that index is already
        // set; this way the handler runs in either case.
        TypeComboChange();
        // An empty count and "1" both mean a single vessel, so the box is cleared; "3" ticks it.
        // The click handler is run by hand, and only when the state really changes.
        const bool vessels = !fields.texts.vesselCount.empty() && fields.texts.vesselCount != "1";
        if (vessels != ui_->NumCheck->isChecked()) {
            ui_->NumCheck->setChecked(vessels);
            NumCheckClick();
        }
        ShowTankTexts(fields.texts);
        app_->ShowStoredTable(std::move(shown.table));
    } else {
        EnterLoadedTableMode();
        // Only the table is moved out of shown, so the texts that fields refers to can still be
        // read below.
        app_->ShowOpenedTable(std::move(shown.table));
        ui_->DimEdit1->setText(QString::fromStdString(fields.texts.height));
        ui_->DimEdit4->setText(QString::fromStdString(fields.texts.step));
        ui_->DimEdit5->setText(QString::fromStdString(fields.texts.fullVolume));
    }
    // Set in both branches, so that a later write or print is recorded against this very revision.
    app_->SetTableInRegistry(place);
    TableRowsChanged();
    statusBar()->showMessage(
        RsQ(rs::Id::RegistryRevisionOpened,
            {std::int64_t(place.revision->number), place.tank.name, place.site.name}),
        kConfirmationMs);
}

// Puts the first table in as the main curve and the second as the compared one. The empty list of
// points clears any measured points from an earlier graph, and show() returns at once, where
// ShowGraphExecute waits in exec().
void TMainForm::ShowRegistryComparison(const RegistryDesk::Comparison& comparison) {
    GraphForm_->FillSeries(comparison.first);
    GraphForm_->ShowMeasuredPoints({});
    GraphForm_->ShowComparedTable(comparison.second);
    GraphForm_->setWindowTitle(QString::fromStdString(comparison.summary));
    GraphForm_->show();
    GraphForm_->raise();
}

// Records against the table on show. A table that has no place in the registry leaves no record
// and gives no message.
void TMainForm::RecordInRegistry(const RegistryDesk::Happening& happening) {
    if (const auto& place = app_->tableInRegistry())
        RecordInRegistry(*place, happening);
}

void TMainForm::RecordInRegistry(const TableInRegistry& place,
                                 const RegistryDesk::Happening& happening) {
    // A failed record only warns: the write, read or print it describes has already taken place
    // and is not undone.
    if (const auto recorded = registryDesk_->Record(place, happening); !recorded)
        env_.messages->Warning(this,
                               RsQ(rs::Id::RegistryEventNotRecorded, {recorded.error().message}));
}

namespace {

RegistryDesk::Happening GaugeHappening(registry::EventKind kind,
                                       const gauge::GaugeOutcome& outcome) {
    RegistryDesk::Happening happening;
    happening.kind = kind;
    happening.gaugeAddress = outcome.address;
    happening.line = outcome.port.toStdString();
    happening.succeeded = outcome.succeeded;
    happening.message = outcome.message.toStdString();
    return happening;
}

} // namespace

// A write is recorded against the table on show when the write ends. A read goes to the tank
// remembered in readStartedFor_, since the table on show may be a different one by the time the
// read ends.
void TMainForm::ConnectGaugeRecords() {
    connect(writeTable_, &gauge::WriteTableCommand::writeEnded, this,
            [this](const gauge::GaugeOutcome& outcome) {
                RecordInRegistry(GaugeHappening(registry::EventKind::Written, outcome));
            });
    connect(readTable_, &gauge::ReadTableCommand::readEnded, this,
            [this](const gauge::GaugeOutcome& outcome) {
                if (readStartedFor_) {
                    TableInRegistry place = *readStartedFor_;
                    place.revision.reset(); // the table read is none of its revisions
                    RecordInRegistry(place, GaugeHappening(registry::EventKind::Read, outcome));
                }
                // Cleared whatever the outcome, so that a later read is not recorded on the tank
                // of this one.
                readStartedFor_.reset();
            });
}

// Writes the tables of a site's tanks into their gauges in one pass: choose the line, plan the
// pass, then start a run that ends in CommissioningFinished. The checks, the dialog and the
// planning come before SetBusy, so leaving early needs no clearing up.
void TMainForm::CommissionSite(const registry::Site& site) {
    if (busy_ || writeTable_->IsRunning() || commissioningRun_)
        return;
    auto registry = registryDesk_->Registry();
    if (!registry) {
        ShowRefusal(registry.error());
        return;
    }
    const Settings::GaugeLine& last = app_->settings().lastGaugeLine();
    // The port lister may be unset, and calling an empty std::function throws, so the dialog then
    // gets an empty list.
    const QStringList ports = env_.listSerialPorts ? env_.listSerialPorts() : QStringList();
    const auto line = env_.dialogs->AskCommissioningLine(RegistryForm_, site.name, ports,
                                                         {QString::fromStdString(last.port), true});
    if (!line)
        return;
    const int period = static_cast<int>(app_->settings().exchangePeriodMs());
    // Only the exchange period comes from the settings; the other two timings keep the defaults of
    // ExchangeTimings.
    const gauge::ExchangeTimings timings{period, gauge::ExchangeTimings{}.finishingTickMs,
                                         gauge::ExchangeTimings{}.afterFinishMs};
    SiteCommissioning::Progress progress;
    // The index counts from 0. For the third of 8 gauges it is 2: the caption says 3 of 8 and the
    // bar stands at 2, the number already dealt with. The value is set after Begin, which puts the
    // bar back to its minimum.
    progress.begun = [this](int index, int count, const CommissionedGauge& gauge) {
        ProgressForm_->Begin(RsQ(rs::Id::CommissioningProgress,
                                 {std::int64_t(index + 1), std::int64_t(count), gauge.tank.name,
                                  std::int64_t(gauge.gauge.address)}),
                             0, count);
        ProgressForm_->SetCancellable(true);
        ProgressForm_->progressBar()->setValue(index);
    };
    auto planned = SiteCommissioning::Plan(**registry, site.name,
                                           {line->verify, app_->decimalSeparator(), timings},
                                           std::move(progress));
    if (!planned) {
        ShowRefusal(planned.error());
        return;
    }
    // The member owns the pass while the run works on it, and CommissioningFinished takes it from
    // there for the report, so it must not be replaced during a run.
    commissioning_ = std::move(*planned);
    gauge::PortSettings port;
    port.portName = line->port;
    // Only the exact text "2" selects two stop bits; anything else gives one.
    port.stopBits = last.stopBits == "2" ? QSerialPort::TwoStop : QSerialPort::OneStop;
    commissioningRun_ = new SiteCommissioningRun(*commissioning_, port, timings, this);
    // The connection ends when the run is deleted, so a later pass does not pile up cancel
    // requests on the shared progress window.
    connect(ProgressForm_, &TProgressForm::cancelRequested, commissioningRun_,
            &SiteCommissioningRun::Cancel);
    connect(commissioningRun_, &SiteCommissioningRun::finished, this,
            &TMainForm::CommissioningFinished);
    // The connections and the busy state are in place before Start, so even a run that finishes at
    // once is handled in full.
    SetBusy(true);
    SetGaugeActionsEnabled(false);
    commissioningRun_->Start();
}

// Gives the window back to the user first, then offers the report and sums up the pass.
void TMainForm::CommissioningFinished() {
    ProgressForm_->SetCancellable(false);
    ProgressForm_->hide();
    SetGaugeActionsEnabled(true);
    SetBusy(false);
    // This slot is called from the run's own signal, so the run is deleted later, from the event
    // loop, and not while it is still emitting. The null pointer lets CommissionSite start another
    // pass.
    commissioningRun_->deleteLater();
    commissioningRun_ = nullptr;
    // Moved into a local so that the outcomes last until the end of this method while the member
    // is free again.
    const std::unique_ptr<SiteCommissioning> pass = std::move(commissioning_);

    const auto file = env_.dialogs->SaveFile(RegistryForm_, RsQ(rs::Id::CommissioningReportCaption),
                                             QString::fromStdString(app_->tableDir().string()),
                                             RsQ(rs::Id::CommissioningReportFilter), "pdf");
    // Declining to save skips only the report; the summary below appears either way, also after a
    // failed print.
    if (file) {
        const auto lines = CommissioningReportLines(
            pass->ReportInputs(QDate::currentDate().toString("dd.MM.yyyy").toStdString()));
        if (const auto printed = PrintTextLinesToPdf(lines, file->path); !printed)
            ShowRefusal(printed.error());
        else
            Confirm(rs::Id::StatusPrintedToFile, file->path.toStdString());
    }
    const auto& outcomes = pass->outcomes();
    // With 2 failures among 8 outcomes the warning gets the numbers 2 and 8; with none the plain
    // message gets just the total.
    const auto failed = std::count_if(outcomes.begin(), outcomes.end(),
                                      [](const CommissioningOutcome& o) { return !o.succeeded; });
    if (failed == 0)
        env_.messages->Information(
            RegistryForm_,
            RsQ(rs::Id::CommissioningAllDone, {pass->site().name, std::int64_t(outcomes.size())}));
    else
        env_.messages->Warning(RegistryForm_, RsQ(rs::Id::CommissioningSomeFailed,
                                                  {pass->site().name, std::int64_t(failed),
                                                   std::int64_t(outcomes.size())}));
    if (RegistryForm_->isVisible())
        RegistryForm_->Refresh();
}
