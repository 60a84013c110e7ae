/*
 * Shows the registry as a tree of sites and tanks, with the chosen tank's revisions, events and
 * gauges in lists beside it. Refresh reads the sites into browsed_ and builds the tree, whose
 * items hold indices into that list. Choosing an item sets chosen_ and makes ShowHistory fill
 * revisions_ and the lists. The buttons work on the selected rows, which match revisions_ by
 * position, so trees and vectors must be refilled together. Opening, comparing on the graph and
 * commissioning are passed to the host's callbacks, while withdrawing is done here through the
 * registry.
 */
#include "app/RegistryForm.h"

#include "app/MessageService.h"
#include "app/RsQt.h"
#include "gauge/GaugeType.h"
#include "ui_registry.h"

#include <QDateTime>
#include <QTreeWidgetItem>

namespace {

// Items of the tree: a site holds its index in the browsed list, a tank both indices.
constexpr int kSiteRole = Qt::UserRole;
// Set on tank items only, so whether this role holds a value is what tells a tank from a site.
constexpr int kTankRole = Qt::UserRole + 1;
constexpr std::size_t kTanksShownAtOnce = 200;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A registry time (UTC) in the user's local time.
QString LocalTime(const std::string& utc) {
    // A time ending in Z is read as UTC, so 09:30:00.000Z is shown as 12:30:00 at UTC+3. Text that
    // cannot be parsed is shown as stored rather than left blank.
    const QDateTime time = QDateTime::fromString(Q(utc), Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime().toString("dd.MM.yyyy HH:mm:ss") : Q(utc);
}

// There is no default label, so a compiler that checks switches can point out a new source left
// without a text. The computed text also serves any value outside the list.
rs::Id SourceText(registry::RevisionSource source) {
    switch (source) {
    case registry::RevisionSource::TextFile:
        return rs::Id::RegistrySourceTextFile;
    case registry::RevisionSource::Workbook:
        return rs::Id::RegistrySourceWorkbook;
    case registry::RevisionSource::Gauge:
        return rs::Id::RegistrySourceGauge;
    case registry::RevisionSource::Fitted:
        return rs::Id::RegistrySourceFitted;
    case registry::RevisionSource::Computed:
        break;
    }
    return rs::Id::RegistrySourceComputed;
}

// Built like SourceText: the written text is the fallback after the switch.
rs::Id EventText(registry::EventKind kind) {
    switch (kind) {
    case registry::EventKind::Read:
        return rs::Id::RegistryEventRead;
    case registry::EventKind::Printed:
        return rs::Id::RegistryEventPrinted;
    case registry::EventKind::Certificate:
        return rs::Id::RegistryEventCertificate;
    case registry::EventKind::Withdrawn:
        return rs::Id::RegistryEventWithdrawn;
    case registry::EventKind::Written:
        break;
    }
    return rs::Id::RegistryEventWritten;
}

} // namespace

// The host's desk and messages are plain pointers and must outlive the window.
TRegistryForm::TRegistryForm(Host host, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TRegistryForm>()), host_(std::move(host)) {
    ui_->setupUi(this);
    // Every change of the search text reads the registry again through Refresh.
    connect(ui_->SearchEdit, &QLineEdit::textChanged, this, &TRegistryForm::SearchChanged);
    connect(ui_->Tanks, &QTreeWidget::currentItemChanged, this, &TRegistryForm::TankChanged);
    connect(ui_->Revisions, &QTreeWidget::itemDoubleClicked, this, &TRegistryForm::OpenClick);
    connect(ui_->OpenButton, &QPushButton::clicked, this, &TRegistryForm::OpenClick);
    connect(ui_->CompareButton, &QPushButton::clicked, this, &TRegistryForm::CompareClick);
    connect(ui_->WithdrawButton, &QPushButton::clicked, this, &TRegistryForm::WithdrawClick);
    connect(ui_->CommissionButton, &QPushButton::clicked, this, &TRegistryForm::CommissionClick);
    connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::close);
    ui_->Tanks->setColumnWidth(0, 220);
    int column = 0;
    // Six widths for seven columns: the last, the note, keeps its default. The events list below
    // likewise leaves out its last column.
    for (const int width : {35, 140, 70, 120, 50, 80})
        ui_->Revisions->setColumnWidth(column++, width);
    column = 0;
    for (const int width : {140, 70, 150, 70, 80})
        ui_->Events->setColumnWidth(column++, width);
}

TRegistryForm::~TRegistryForm() = default;

void TRegistryForm::Refused(const Refusal& refusal) {
    host_.messages->Error(this, Q(refusal.message));
}

// If the registry cannot be opened, the window stays as it was; if only browsing fails, the title
// and place are new but the old tree and choice remain. True means the tree was rebuilt, even when
// the tank's history was then refused.
bool TRegistryForm::Refresh() {
    auto registry = host_.desk->Registry();
    if (!registry) {
        Refused(registry.error());
        return false;
    }
    const QString place = Q((*registry)->location().Describe());
    setWindowTitle(RsQ(rs::Id::RegistryWindowTitle, {place.toStdString()}));
    ui_->PlaceLabel->setText(place);
    // Kept before the rebuild, which drops both chosen_ and the tree items; 0 stands for no tank.
    const std::int64_t tankBefore = chosen_ ? chosen_->tank.id : 0; // ids count from 1
    auto browsed = host_.desk->Browse(ui_->SearchEdit->text().trimmed().toStdString());
    if (!browsed) {
        Refused(browsed.error());
        return false;
    }
    browsed_ = std::move(*browsed);
    chosen_.reset();
    ui_->Tanks->clear();
    QList<QTreeWidgetItem*> sites;
    for (std::size_t s = 0; s < browsed_.size(); ++s) {
        auto* site = new QTreeWidgetItem({Q(browsed_[s].site.name)});
        const registry::Site& entry = browsed_[s].site;
        // The line break is added only when both address and customer are present, so a single one
        // gives a one-line tip.
        site->setToolTip(0, Q(entry.address +
                              (entry.customer.empty() || entry.address.empty() ? "" : "\n") +
                              entry.customer));
        // The indices are valid only for the browsed_ list they were made from, so that list must
        // not change without rebuilding the tree.
        site->setData(0, kSiteRole, qulonglong(s));
        for (std::size_t t = 0; t < browsed_[s].tanks.size(); ++t) {
            const registry::Tank& tank = browsed_[s].tanks[t];
            auto* item = new QTreeWidgetItem(site, {Q(tank.name), Q(host_.desk->TypeNameOf(tank))});
            item->setData(0, kSiteRole, qulonglong(s));
            item->setData(0, kTankRole, qulonglong(t));
        }
        sites.append(site);
    }
    // The items are built outside the tree and added in one go, which spares the view an update
    // for each site.
    ui_->Tanks->insertTopLevelItems(0, sites);
    // A search, or a registry of a few tanks, shows every tank at once.
    std::size_t tanks = 0;
    for (const auto& entry : browsed_)
        tanks += entry.tanks.size();
    // With 200 tanks the tree opens fully; with 201 the sites stay folded until a search is typed.
    if (!ui_->SearchEdit->text().trimmed().isEmpty() || tanks <= kTanksShownAtOnce)
        ui_->Tanks->expandAll();
    // A tank found again becomes the current item, and TankChanged then loads its history. If none
    // was chosen, or the search now hides it, ShowHistory empties the lists instead.
    if (tankBefore == 0 || !ChooseTank(tankBefore))
        ShowHistory();
    return true;
}

// Searches only the tanks now in the tree, so one filtered out gives false and the selection
// stays. Making the item current triggers TankChanged, which sets chosen_; a tank that is already
// current triggers nothing.
bool TRegistryForm::ChooseTank(std::int64_t tankId) {
    for (int s = 0; s < ui_->Tanks->topLevelItemCount(); ++s) {
        QTreeWidgetItem* site = ui_->Tanks->topLevelItem(s);
        for (int t = 0; t < site->childCount(); ++t) {
            QTreeWidgetItem* item = site->child(t);
            const auto& entry = browsed_[item->data(0, kSiteRole).toULongLong()];
            if (entry.tanks[item->data(0, kTankRole).toULongLong()].id == tankId) {
                site->setExpanded(true);
                ui_->Tanks->setCurrentItem(item);
                return true;
            }
        }
    }
    return false;
}

void TRegistryForm::SearchChanged() {
    Refresh();
}

// A site row has no tank index, so choosing one leaves chosen_ empty and clears the history.
void TRegistryForm::TankChanged() {
    chosen_.reset();
    const QTreeWidgetItem* item = ui_->Tanks->currentItem();
    if (item && item->data(0, kTankRole).isValid()) {
        const auto& entry = browsed_[item->data(0, kSiteRole).toULongLong()];
        chosen_ = TableInRegistry{entry.site, entry.tanks[item->data(0, kTankRole).toULongLong()],
                                  std::nullopt};
    }
    ShowHistory();
}

// Everything is cleared before the read, so a refused history or an unchosen tank never leaves the
// previous tank's rows on show.
void TRegistryForm::ShowHistory() {
    ui_->Revisions->clear();
    ui_->Events->clear();
    ui_->Gauges->clear();
    ui_->CompareLabel->clear();
    revisions_.clear();
    if (!chosen_)
        return;
    auto history = host_.desk->History(chosen_->tank);
    if (!history) {
        Refused(history.error());
        return;
    }
    // The rows below are added in the order of this vector, and ChosenRevisions and
    // ChooseRevisions use the row number as its index. Sorting the list on screen would break that
    // match.
    revisions_ = std::move(history->revisions);
    // Gives empty text for an event without a revision, and for an id that is not among this
    // tank's revisions.
    const auto numberOf = [this](const std::optional<std::int64_t>& id) {
        for (const registry::Revision& revision : revisions_) {
            if (id && revision.id == *id)
                return QString::number(revision.number);
        }
        return QString();
    };
    // The first revision not withdrawn is in force, which relies on the newest coming first. With
    // 5 withdrawn, then 4 and 3, number 4 is in force and 3 has no state text.
    const registry::Revision* inForce = nullptr;
    for (const registry::Revision& revision : revisions_) {
        if (!revision.withdrawn && !inForce)
            inForce = &revision;
    }
    for (const registry::Revision& revision : revisions_) {
        // The revision in force is recognised by its address, so the loop must go by reference.
        // Count is used here as the mark for no state.
        const rs::Id state = revision.withdrawn     ? rs::Id::RegistryWithdrawnState
                             : &revision == inForce ? rs::Id::RegistryInForce
                                                    : rs::Id::Count;
        new QTreeWidgetItem(ui_->Revisions,
                            {QString::number(revision.number), LocalTime(revision.createdAt),
                             Q(revision.createdBy),
                             RsQ(SourceText(revision.source)) +
                                 (revision.sourceName.empty() ? "" : ": " + Q(revision.sourceName)),
                             QString::number(revision.rowCount),
                             state == rs::Id::Count ? QString() : RsQ(state), Q(revision.note)});
    }
    for (const registry::Event& event : history->events) {
        // The result has three cases: no value means simply done, true means checked, and false
        // means failed.
        const QString result = !event.succeeded   ? RsQ(rs::Id::RegistryDone)
                               : *event.succeeded ? RsQ(rs::Id::RegistryChecked)
                                                  : RsQ(rs::Id::RegistryFailed);
        QString details = Q(event.message);
        if (!event.fileName.empty())
            details += (details.isEmpty() ? "" : " ") + Q(event.fileName);
        // Line breaks in the message become spaces so that the event stays on one line.
        new QTreeWidgetItem(ui_->Events,
                            {LocalTime(event.at), Q(event.user), RsQ(EventText(event.kind)),
                             numberOf(event.revisionId), result, details.replace('\n', ' ')});
    }
    for (const registry::Gauge& gauge : history->gauges) {
        // The stored number may match no known gauge type; it is then shown as a number instead of
        // a name.
        const auto type = static_cast<gauge::GaugeType>(gauge.gaugeType);
        const bool known =
            std::ranges::find(gauge::kGaugeTypes, type) != std::end(gauge::kGaugeTypes);
        new QTreeWidgetItem(
            ui_->Gauges, {known ? Q(gauge::GaugeTypeName(type)) : QString::number(gauge.gaugeType),
                          Q(gauge.line), QString::number(gauge.address), Q(gauge.serialNumber)});
    }
    // Selects the top revision, so that opening works without a further click.
    if (!revisions_.empty())
        ui_->Revisions->setCurrentItem(ui_->Revisions->topLevelItem(0));
}

// Goes through the rows from the top, so the result follows the order of the list and not the
// order of the clicks. CompareClick depends on this.
std::vector<registry::Revision> TRegistryForm::ChosenRevisions() const {
    std::vector<registry::Revision> chosen;
    for (int i = 0; i < ui_->Revisions->topLevelItemCount(); ++i) {
        if (ui_->Revisions->topLevelItem(i)->isSelected())
            chosen.push_back(revisions_[std::size_t(i)]);
    }
    return chosen;
}

// Replaces the selection; numbers the tank does not have are passed over.
void TRegistryForm::ChooseRevisions(const std::vector<int>& numbers) {
    ui_->Revisions->clearSelection();
    for (int i = 0; i < ui_->Revisions->topLevelItemCount(); ++i) {
        if (std::ranges::find(numbers, revisions_[std::size_t(i)].number) != numbers.end())
            ui_->Revisions->topLevelItem(i)->setSelected(true);
    }
}

// Serves both the button and a double click, and works from the selection in either case. Exactly
// one revision must be selected.
void TRegistryForm::OpenClick() {
    const std::vector<registry::Revision> chosen = ChosenRevisions();
    if (!chosen_ || chosen.size() != 1) {
        host_.messages->Warning(this, RsQ(rs::Id::RegistryChooseRevision));
        return;
    }
    auto opened = host_.desk->LoadRevision(chosen_->tank, chosen.front());
    if (!opened) {
        Refused(opened.error());
        return;
    }
    // The place handed over includes the revision, which the main window needs for its message and
    // later records; chosen_ itself stays without one.
    host_.openRevision({chosen_->site, chosen_->tank, chosen.front()}, std::move(*opened));
}

void TRegistryForm::CompareClick() {
    std::vector<registry::Revision> chosen = ChosenRevisions();
    if (!chosen_ || chosen.size() != 2) {
        host_.messages->Warning(this, RsQ(rs::Id::RegistryChooseTwo));
        return;
    }
    // The older one first: the difference is what the newer revision changed.
    const registry::Revision& older = chosen[1];
    // Rows run from the newest down, so with 5 and 3 selected chosen[0] is 5 and chosen[1] is 3,
    // whichever was clicked first.
    const registry::Revision& newer = chosen[0];
    const auto comparison = host_.desk->Compare(chosen_->tank, older, newer);
    if (!comparison) {
        Refused(comparison.error());
        return;
    }
    const QString summary = Q(comparison->summary);
    ui_->CompareLabel->setText(summary);
    host_.showComparison(*comparison);
}

// Withdraws one revision after a confirmation. A revision already withdrawn is passed over without
// a message.
void TRegistryForm::WithdrawClick() {
    const std::vector<registry::Revision> chosen = ChosenRevisions();
    if (!chosen_ || chosen.size() != 1) {
        host_.messages->Warning(this, RsQ(rs::Id::RegistryChooseRevision));
        return;
    }
    const registry::Revision& revision = chosen.front();
    if (revision.withdrawn)
        return;
    if (!host_.messages->Ask(this, RsQ(rs::Id::WarningCaption),
                             RsQ(rs::Id::RegistryWithdrawQuestion,
                                 {std::int64_t(revision.number), chosen_->tank.name})))
        return;
    auto registry = host_.desk->Registry();
    if (!registry) {
        Refused(registry.error());
        return;
    }
    if (const auto withdrawn = (*registry)->WithdrawRevision(chosen_->tank, revision); !withdrawn)
        Refused(withdrawn.error());
    // Runs after a refusal too, so the list shows what the registry now holds and which revision
    // is in force.
    ShowHistory();
}

// Site and tank items both hold the site's index, so with a tank selected its whole site is
// commissioned.
void TRegistryForm::CommissionClick() {
    const QTreeWidgetItem* item = ui_->Tanks->currentItem();
    if (!item) {
        host_.messages->Warning(this, RsQ(rs::Id::CommissioningChooseSite));
        return;
    }
    host_.commissionSite(browsed_[item->data(0, kSiteRole).toULongLong()].site);
}
