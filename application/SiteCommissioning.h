#pragma once
// Commissioning a whole site in one pass: every gauge of every tank of the site, taken in the
// order of their lines and addresses, gets its tank's table revision in force written into it,
// with the check after writing (the table read back and compared) when asked, one gauge after
// the other. Each gauge ends with one outcome, recorded in the registry as a "written" event
// (succeeded or not, with its message).
//
// This is the logic only, as a state machine over exchanges: NextExchange hands out the
// exchange to run on the line (the write, then the read of the check), whoever owns the port
// runs it with the one exchange driver and reports its end through ExchangeEnded. A cancel
// request is honoured before the next gauge begins; an exchange that runs is not cut short.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "gauge/Exchange.h"
#include "gauge/LinkState.h"
#include "gauge/ReadBackVerification.h"
#include "registry/Registry.h"
#include "reports/CommissioningReport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A gauge of the site as the pass takes it, with the table its tank has in force.
struct CommissionedGauge {
    registry::Tank tank;
    registry::Gauge gauge;
    std::optional<registry::Revision> revision;
    CalibrationTable table;
    std::string unusable; // why nothing can be written into it (no revision in force, ...)
};

// The order of a pass: by line, then by address (then by tank name, for a registry that holds
// the same address twice on a line); a stable order otherwise.
void SortForCommissioning(std::vector<CommissionedGauge>& gauges);

enum class CommissioningResult {
    Checked,     // written, read back and found the same
    Written,     // written; not checked (not asked for, or the type cannot be read back)
    CheckFailed, // written, but the table read back differs or could not be read
    Failed,      // not written: the gauge refused or did not answer, or nothing to write
    Cancelled,   // not tried: the pass was cancelled before this gauge
};

struct CommissioningOutcome {
    std::string tankName;
    int gaugeType = 0;
    std::string line;
    int address = 0;
    std::optional<int> revisionNumber;
    std::string checksum;
    CommissioningResult result = CommissioningResult::Failed;
    std::string message;
    std::string at;          // UTC, ISO 8601: when the outcome was recorded
    std::string user;        // login name
    bool succeeded = false;  // as the pass counts it (a written-only gauge fails under a check)
    std::string notRecorded; // the registry's refusal, when the event could not be recorded
};

class SiteCommissioning {
public:
    struct Options {
        bool verify = false;
        char decimalSeparator = '.';
        gauge::ExchangeTimings timings{};
    };
    struct Progress {
        // Before a gauge is taken up: its index from 0 and the number of gauges.
        std::function<void(int index, int count, const CommissionedGauge& gauge)> begun;
        std::function<void(int index, int count, const CommissioningOutcome& outcome)> ended;
    };

    // The gauges of the site `siteName` with their tables, in the order of the pass. Refused
    // when the site is not in the registry, the registry cannot be read or the site has no
    // gauge. A tank without a revision in force is no refusal: its gauges fail in the pass.
    static Result<std::unique_ptr<SiteCommissioning>> Plan(registry::Registry& registry,
                                                           std::string_view siteName,
                                                           Options options, Progress progress = {});
    // The same for gauges already gathered (sorted here), for a registry that records events.
    SiteCommissioning(registry::Registry& registry, registry::Site site,
                      std::vector<CommissionedGauge> gauges, Options options, Progress progress);
    ~SiteCommissioning();

    const registry::Site& site() const { return site_; }
    const std::vector<CommissionedGauge>& gauges() const { return gauges_; }

    // The exchange to run next on the line, or nothing once every gauge has its outcome.
    // Gauges that cannot be written get their outcome on the way.
    std::unique_ptr<gauge::Exchange> NextExchange();
    // Whether the exchange last handed out is the first with its gauge (the write); the read
    // of the check follows the write on the same gauge.
    bool ExchangeBeginsGauge() const { return phase_ == Phase::Writing; }
    // The exchange last handed out is over: whether it completed, and the messages it raised
    // in their order (the last one is its closing message).
    void ExchangeEnded(bool completed, const std::vector<gauge::ShowMessage>& messages);
    // The gauges not begun yet are not tried; each gets the outcome Cancelled (no event).
    void Cancel() { cancelRequested_ = true; }

    bool Finished() const { return outcomes_.size() == gauges_.size(); }
    // In the order of the pass.
    const std::vector<CommissioningOutcome>& outcomes() const { return outcomes_; }
    // Every gauge written, and checked when the check was asked for.
    bool AllSucceeded() const;

    // The commissioning report of the outcomes so far (failures first, as the report lays
    // them out); `date` as the title shows it.
    CommissioningReportInputs ReportInputs(std::string date) const;

private:
    enum class Phase { Idle, Writing, CheckDue, Checking };

    void Conclude(CommissioningResult result, std::string message);

    registry::Registry& registry_;
    registry::Site site_;
    std::vector<CommissionedGauge> gauges_;
    Options options_;
    Progress progress_;
    std::vector<CommissioningOutcome> outcomes_;
    Phase phase_ = Phase::Idle;
    bool cancelRequested_ = false;
    gauge::LinkState link_;
    std::optional<gauge::ReadBackVerification> verification_;
    std::string writtenMessage_; // the write's closing message, while its check runs
};

// The result as JSON and the command line name it: "checked", "written", "check-failed",
// "failed", "cancelled".
std::string_view ResultWord(CommissioningResult result);
