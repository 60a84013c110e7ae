/*
 * Writes the current tables of a site's tanks into their gauges, one gauge at a time, and keeps an
 * outcome for each. Plan gathers the gauges and tables; the caller then takes an exchange from
 * NextExchange, runs it, and reports its end to ExchangeEnded before asking for the next. phase_
 * tracks this alternation, and the number of outcomes is the index of the gauge in hand. Conclude
 * closes a gauge, records it in the registry and thereby moves the pass on.
 */
#include "application/SiteCommissioning.h"

#include "core/NumberText.h"
#include "core/Rs.h"
#include "gauge/GaugeType.h"
#include "gauge/WriteExchange.h"
#include "gauge/WriteFrames.h"
#include "gauge/WritePreparation.h"

#include <QDateTime>
#include <algorithm>
#include <tuple>

namespace {

std::string NowUtc() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// The closing message of an exchange, or `otherwise` when it raised none.
std::string ClosingText(const std::vector<gauge::ShowMessage>& messages, rs::Id otherwise) {
    // Searched from the end, skipping blank texts: "Writing", "Done", "" gives "Done".
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        if (!message->text.empty())
            return message->text;
    }
    return rs::Text(otherwise);
}

std::string ResultText(CommissioningResult result) {
    switch (result) {
    case CommissioningResult::Checked:
        return rs::Text(rs::Id::CommissioningChecked);
    case CommissioningResult::Written:
        return rs::Text(rs::Id::CommissioningWritten);
    case CommissioningResult::CheckFailed:
        return rs::Text(rs::Id::CommissioningCheckFailed);
    case CommissioningResult::Failed:
        return rs::Text(rs::Id::CommissioningFailed);
    case CommissioningResult::Cancelled:
        return rs::Text(rs::Id::CommissioningCancelled);
    }
    return {};
}

// The gauge type of a registry code, when it names one and the address suits it; else why not.
Result<gauge::GaugeType> UsableType(const registry::Gauge& gauge) {
    // The registry's code is an index into kGaugeTypes. With three entries, 0 to 2 would pass,
    // while -1 and 3 are refused. The check has to come before the indexing.
    const auto types = std::span(gauge::kGaugeTypes);
    if (gauge.gaugeType < 0 || gauge.gaugeType >= static_cast<int>(types.size()))
        return Refuse(rs::Id::CommissioningGaugeTypeUnknown, {std::int64_t{gauge.gaugeType}});
    const gauge::GaugeType type = types[static_cast<std::size_t>(gauge.gaugeType)];
    const gauge::AddressRange range = gauge::AddressesOf(type);
    // Both ends of the range are allowed addresses.
    if (gauge.address < range.first || gauge.address > range.last)
        return Refuse(rs::Id::CommissioningAddressOutOfRange,
                      {std::int64_t{gauge.address}, gauge::GaugeTypeName(type)});
    return type;
}

} // namespace

void SortForCommissioning(std::vector<CommissionedGauge>& gauges) {
    // Orders by line, then address, then tank name: A/2, A/10, B/1. Equal keys keep the order in
    // which they were gathered.
    std::ranges::stable_sort(gauges, [](const CommissionedGauge& a, const CommissionedGauge& b) {
        return std::tie(a.gauge.line, a.gauge.address, a.tank.name) <
               std::tie(b.gauge.line, b.gauge.address, b.tank.name);
    });
}

// These words are fixed and do not pass through the rs texts, unlike those of ResultText.
std::string_view ResultWord(CommissioningResult result) {
    switch (result) {
    case CommissioningResult::Checked:
        return "checked";
    case CommissioningResult::Written:
        return "written";
    case CommissioningResult::CheckFailed:
        return "check-failed";
    case CommissioningResult::Failed:
        return "failed";
    case CommissioningResult::Cancelled:
        return "cancelled";
    }
    return {};
}

Result<std::unique_ptr<SiteCommissioning>> SiteCommissioning::Plan(registry::Registry& registry,
                                                                   std::string_view siteName,
                                                                   Options options,
                                                                   Progress progress) {
    auto site = registry.FindSite(siteName);
    if (!site)
        return std::unexpected(site.error());
    const auto tanks = registry.Tanks(site->id);
    if (!tanks)
        return std::unexpected(tanks.error());
    std::vector<CommissionedGauge> gauges;
    for (const registry::Tank& tank : *tanks) {
        const auto fitted = registry.Gauges(tank.id);
        if (!fitted)
            return std::unexpected(fitted.error());
        if (fitted->empty())
            continue;
        // The tank's table is read once for all its gauges; a tank without one is no reason
        // to stop: its gauges fail with the registry's message.
        std::optional<registry::Revision> revision;
        CalibrationTable table;
        std::string unusable;
        // There are three endings: no current revision leaves both revision and table empty;
        // unreadable rows keep the revision, so the outcome can still name it; otherwise both are
        // set. The first two fill unusable, which later fails the gauge without an exchange.
        if (auto current = registry.CurrentRevision(tank); !current) {
            unusable = current.error().message;
        } else if (auto rows = registry.RevisionTable(tank, *current); !rows) {
            revision = *current;
            unusable = rows.error().message;
        } else {
            revision = *current;
            table = std::move(*rows);
            // Just the separator is changed; the table keeps its own precision.
            table.SetStyle({options.decimalSeparator, table.Header().style.kPrecision});
        }
        for (const registry::Gauge& gauge : *fitted)
            gauges.push_back({tank, gauge, revision, table, unusable});
    }
    // Tanks without gauges were skipped above, so an empty list covers both a site without tanks
    // and one whose tanks have no gauges.
    if (gauges.empty())
        return Refuse(rs::Id::CommissioningSiteWithoutGauges, {site->name});
    return std::make_unique<SiteCommissioning>(registry, std::move(*site), std::move(gauges),
                                               options, std::move(progress));
}

SiteCommissioning::SiteCommissioning(registry::Registry& registry, registry::Site site,
                                     std::vector<CommissionedGauge> gauges, Options options,
                                     Progress progress)
    : registry_(registry), site_(std::move(site)), gauges_(std::move(gauges)), options_(options),
      progress_(std::move(progress)) {
    // Sorted before the first exchange, because outcomes are matched to gauges by position from
    // then on.
    SortForCommissioning(gauges_);
}

SiteCommissioning::~SiteCommissioning() = default;

std::unique_ptr<gauge::Exchange> SiteCommissioning::NextExchange() {
    // A due check comes before the cancel test below, so a gauge already written is still read
    // back after a cancel request. The read uses the same link_ as the write did.
    if (phase_ == Phase::CheckDue) {
        phase_ = Phase::Checking;
        return verification_->MakeRead(link_, options_.timings);
    }
    if (phase_ != Phase::Idle)
        return nullptr; // an exchange handed out has not ended yet
    const int count = static_cast<int>(gauges_.size());
    // Gauges that fail before any exchange are concluded here and the loop goes on to the next, so
    // one call may close several. Conclude adds an outcome, which is what moves the loop forward.
    while (!Finished()) {
        const int index = static_cast<int>(outcomes_.size());
        const CommissionedGauge& planned = gauges_[outcomes_.size()];
        // Tested anew for each gauge, so after a request the remaining ones all end as Cancelled.
        // They get an ended call without a begun call.
        if (cancelRequested_) {
            Conclude(CommissioningResult::Cancelled, rs::Text(rs::Id::CommissioningCancelledGauge));
            continue;
        }
        if (progress_.begun)
            progress_.begun(index, count, planned);
        if (!planned.unusable.empty()) {
            Conclude(CommissioningResult::Failed, planned.unusable);
            continue;
        }
        const auto type = UsableType(planned.gauge);
        if (!type) {
            Conclude(CommissioningResult::Failed, type.error().message);
            continue;
        }
        // The table's own height and full volume stand for the main window's fields.
        const TableHeader& header = planned.table.Header();
        const char sep = options_.decimalSeparator;
        gauge::PreparationResult prepared = gauge::PrepareWrite(
            {planned.table, numtext::FormatGeneral(header.maxLevel, sep),
             numtext::FormatGeneral(header.fullVolume, sep), header.fullVolume, sep});
        if (!prepared.data) {
            Conclude(CommissioningResult::Failed, prepared.message);
            continue;
        }
        const auto address = static_cast<std::uint8_t>(planned.gauge.address);
        // Link state and verification belong to a single gauge, so both start fresh here.
        link_ = {};
        verification_.reset();
        // Must stay ahead of the return below, which moves prepared.data away while the header is
        // still needed here. Other gauge types go without verification even when it was asked for.
        if (options_.verify && *type == gauge::GaugeType::Orin)
            verification_.emplace(planned.table, gauge::OrinTableHeader(*prepared.data), address,
                                  sep);
        phase_ = Phase::Writing;
        return std::make_unique<gauge::WriteExchange>(std::move(*prepared.data), *type, address,
                                                      link_, options_.timings, sep);
    }
    return nullptr;
}

void SiteCommissioning::ExchangeEnded(bool completed,
                                      const std::vector<gauge::ShowMessage>& messages) {
    switch (phase_) {
    case Phase::Writing:
        if (!completed) {
            Conclude(CommissioningResult::Failed,
                     ClosingText(messages, rs::Id::GaugeTableNotWritten));
        } else if (verification_) {
            verification_->WriteEnded(true);
            // Held until the check ends, because the final message joins the write's text with the
            // check's verdict.
            writtenMessage_ = ClosingText(messages, rs::Id::GaugeWriteDone);
            phase_ = Phase::CheckDue;
        } else {
            std::string message = ClosingText(messages, rs::Id::GaugeWriteDone);
            // Verification was asked for but this type was not set up for it, so the message says
            // so; Conclude then does not count the gauge as succeeded.
            if (options_.verify)
                message += " " + rs::Format(rs::Id::CommissioningNotReadBack,
                                            {gauge::GaugeTypeName(gauge::GaugeType::Orin)});
            Conclude(CommissioningResult::Written, std::move(message));
        }
        break;
    case Phase::Checking:
        // The write did complete, so the result is CheckFailed and not Failed, although nothing
        // could be compared.
        if (!completed) {
            Conclude(CommissioningResult::CheckFailed,
                     rs::Format(rs::Id::CommissioningCheckNotRead,
                                {ClosingText(messages, rs::Id::GaugeNotAnswering)}));
        } else {
            // The check's own texts speak of the table on show; here the table is the
            // revision written, so agreement is said in the pass's words.
            const gauge::ShowMessage judged = verification_->Judge();
            // An Information message stands for agreement; with any other kind the check's own
            // text is kept to explain the difference.
            const bool same = judged.kind == gauge::MessageKind::Information;
            Conclude(same ? CommissioningResult::Checked : CommissioningResult::CheckFailed,
                     writtenMessage_ + " " +
                         (same ? rs::Text(rs::Id::CommissioningTableMatches) : judged.text));
        }
        break;
    case Phase::Idle:
    case Phase::CheckDue:
        break; // no exchange was out
    }
}

void SiteCommissioning::Conclude(CommissioningResult result, std::string message) {
    // The count of outcomes points at this gauge until the push_back below; later in the function
    // it would point one further.
    const CommissionedGauge& planned = gauges_[outcomes_.size()];
    CommissioningOutcome outcome;
    outcome.tankName = planned.tank.name;
    outcome.gaugeType = planned.gauge.gaugeType;
    outcome.line = planned.gauge.line;
    outcome.address = planned.gauge.address;
    if (planned.revision) {
        outcome.revisionNumber = planned.revision->number;
        outcome.checksum = planned.revision->checksum;
    }
    outcome.result = result;
    outcome.message = std::move(message);
    // Written counts as success if no verification was asked for. With verify on, a gauge that was
    // written but not read back gives false; with verify off, the same write gives true.
    outcome.succeeded = result == CommissioningResult::Checked ||
                        (result == CommissioningResult::Written && !options_.verify);
    // Local time and user are provisional: a recorded event replaces them with its own, and they
    // remain for cancelled gauges or when recording fails.
    outcome.at = NowUtc();
    outcome.user = registry_.user();
    // A gauge the pass never took up has nothing to record.
    if (result != CommissioningResult::Cancelled) {
        registry::Event event;
        event.kind = registry::EventKind::Written;
        event.tankId = planned.tank.id;
        event.gaugeId = planned.gauge.id;
        if (planned.revision)
            event.revisionId = planned.revision->id;
        event.succeeded = outcome.succeeded;
        event.message = outcome.message;
        if (const auto recorded = registry_.RecordEvent(event); recorded) {
            outcome.at = recorded->at;
            outcome.user = recorded->user;
        } else {
            // A failed recording does not alter the gauge's result; the reason is kept beside it.
            outcome.notRecorded = recorded.error().message;
        }
    }
    phase_ = Phase::Idle;
    verification_.reset();
    writtenMessage_.clear();
    outcomes_.push_back(std::move(outcome));
    // Called after the outcome is stored and the phase is Idle again. The index is the count less
    // one, so the first of three gauges reports 0 and 3.
    if (progress_.ended)
        progress_.ended(static_cast<int>(outcomes_.size()) - 1, static_cast<int>(gauges_.size()),
                        outcomes_.back());
}

bool SiteCommissioning::AllSucceeded() const {
    // An unfinished pass is not a success, even if the outcomes so far are good. Cancelled gauges
    // count against it, as their succeeded is false.
    return Finished() && std::ranges::all_of(outcomes_, &CommissioningOutcome::succeeded);
}

CommissioningReportInputs SiteCommissioning::ReportInputs(std::string date) const {
    CommissioningReportInputs inputs{site_.name, std::move(date), registry_.user(), {}};
    const auto types = std::span(gauge::kGaugeTypes);
    // Rows come from the outcomes, so a report taken midway holds just the gauges concluded so
    // far. An unknown type code, which UsableType refused earlier, appears as its number.
    for (const CommissioningOutcome& outcome : outcomes_) {
        const bool known =
            outcome.gaugeType >= 0 && outcome.gaugeType < static_cast<int>(types.size());
        inputs.rows.push_back(
            {outcome.tankName,
             known ? gauge::GaugeTypeName(types[static_cast<std::size_t>(outcome.gaugeType)])
                   : std::to_string(outcome.gaugeType),
             outcome.line, outcome.address, outcome.revisionNumber, outcome.checksum,
             outcome.succeeded, ResultText(outcome.result), outcome.message, outcome.at,
             outcome.user});
    }
    return inputs;
}
