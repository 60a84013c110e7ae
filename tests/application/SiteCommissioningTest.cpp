// A site commissioned in one pass, driven without a port: the exchanges the pass hands out run
// against simulated gauges on one line, byte for byte, with timer ticks when the line is quiet.
// The order of the gauges, the outcome of each (a tank without a table, a gauge that never
// answers, a changed memory cell), the events in the registry, cancelling, and the report.

#include "application/SiteCommissioning.h"

#include "core/Rs.h"
#include "tests/common/TestTables.h"
#include "tools/gauge-sim/GaugeLine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <variant>

namespace {

using registry::Registry;

// Runs one exchange to its end as the exchange driver would, with `line` answering.
std::pair<bool, std::vector<gauge::ShowMessage>> RunOnLine(gauge::Exchange& exchange,
                                                           gaugesim::GaugeLine& line) {
    std::vector<gauge::ShowMessage> messages;
    gauge::Actions actions = exchange.Start();
    // The bound turns an exchange that keeps going into a test failure instead of a hang.
    for (int step = 0; step < 100000; ++step) {
        std::vector<gauge::Bytes> replies;
        for (const gauge::Action& action : actions) {
            if (const auto* send = std::get_if<gauge::SendFrame>(&action)) {
                for (gaugesim::Answered& answered : line.Exchange(send->bytes)) {
                    // A gauge that keeps silent gives no reply, and the round may then end with
                    // nothing to deliver.
                    if (answered.reply)
                        replies.push_back(std::move(*answered.reply));
                }
            } else if (const auto* shown = std::get_if<gauge::ShowMessage>(&action)) {
                messages.push_back(*shown);
            } else if (const auto* end = std::get_if<gauge::ExchangeFinished>(&action)) {
                // Returns at once, so replies gathered earlier in this round are not delivered to
                // an exchange that has ended.
                return {end->completed, messages};
            }
        }
        actions.clear();
        // Nobody answered, so time passes instead. For a silent gauge the ticks are what brings
        // the exchange to its end.
        if (replies.empty())
            actions = exchange.TimerTick();
        for (const gauge::Bytes& reply : replies) {
            // Replies are delivered in the order they came, and the actions they cause are
            // collected for the next round, so nothing is sent while replies are still waiting.
            const gauge::Actions more = exchange.BytesArrived(reply);
            actions.insert(actions.end(), more.begin(), more.end());
        }
    }
    ADD_FAILURE() << "the exchange never ended";
    return {false, messages};
}

class SiteCommissioningTest : public testing::Test {
protected:
    // The setup is here and not in a constructor because ASSERT may only be used in a function
    // that returns void.
    void SetUp() override {
        registry::Location place;
        place.file = std::filesystem::path(scratch_.path().toStdString()) / "registry.sqlite";
        // The user name given here must show up in each outcome of a pass.
        auto opened = Registry::Open(place, "ivanov");
        ASSERT_TRUE(opened) << opened.error().message;
        registry_ = std::move(*opened);
        // The stored site is kept, because its id is what ties the tanks of AddTank() to it.
        site_ = *registry_->AddSite({0, "Нефтебаза", "", ""});
    }

    // A tank with `rows` rows in force (none: no revision) and its gauges (line, address).
    registry::Tank AddTank(const std::string& name, int rows,
                           const std::vector<std::pair<std::string, int>>& gauges) {
        const registry::Tank tank = *registry_->AddTank({0, site_.id, name, {}});
        if (rows > 0) {
            // The volumes rise with every row, as a calibration table needs: row 10 holds 0.05·10
            // + 0.001·100 = 0.6.
            const auto saved = registry_->SaveRevision(
                tank, TableOfSteps(rows, 10.0f, [](int i) { return 0.05 * i + 0.001 * i * i; }),
                {});
            EXPECT_TRUE(saved) << saved.error().message;
        }
        // Gauges are stored in the order given, which lets a test add them out of order and check
        // that the pass sorts them.
        for (const auto& [line, address] : gauges)
            EXPECT_TRUE(registry_->AddGauge({0, tank.id, 0, address, line, ""}));
        return tank;
    }

    // The site is named in lower case although it was stored as "Нефтебаза", so finding it depends
    // on a lookup that ignores case. Returns null when planning fails, so callers check the
    // pointer before using it.
    std::unique_ptr<SiteCommissioning> Plan(bool verify,
                                            SiteCommissioning::Progress progress = {}) {
        auto planned = SiteCommissioning::Plan(*registry_, "нефтебаза", {verify, '.', {}},
                                               std::move(progress));
        EXPECT_TRUE(planned) << planned.error().message;
        return planned ? std::move(*planned) : nullptr;
    }

    // Each exchange is run to its end and reported back before the next is asked for; the loop
    // stops when the pass has none left to hand out.
    static void RunPass(SiteCommissioning& pass, gaugesim::GaugeLine& line) {
        while (auto exchange = pass.NextExchange()) {
            const auto [completed, messages] = RunOnLine(*exchange, line);
            pass.ExchangeEnded(completed, messages);
        }
    }

    // Declared before the registry, so the folder is removed only after the registry that has its
    // file there is gone.
    QTemporaryDir scratch_;
    std::unique_ptr<Registry> registry_;
    registry::Site site_;
};

TEST_F(SiteCommissioningTest, EachGaugeByLineAndAddressWithItsOutcomeRecorded) {
    // The lines and addresses are deliberately mixed: B 3 is added first and A 1 fourth, yet the
    // pass must go A 1, A 2, A 4, A 5, B 3.
    const registry::Tank first = AddTank("Р-1", 40, {{"B", 3}, {"A", 2}});
    const registry::Tank second = AddTank("Р-2", 60, {{"A", 5}, {"A", 1}});
    const registry::Tank bare = AddTank("Р-3", 0, {{"A", 4}});
    // Address 5 never answers; address 2 has a memory cell that keeps its byte.
    gaugesim::GaugeBehaviour behaviour;
    // Takes the addresses on the line and then those that stay silent. Address 2 is absent because
    // it lives on the faulty line below.
    gaugesim::GaugeLine line(behaviour, {1, 3, 4, 5}, {5});
    gaugesim::GaugeBehaviour faulty = behaviour;
    // Cell 20 keeps 0x5A whatever is written to it. The writing itself can go through, so the
    // fault shows only when the table is read back, which is why this pass is planned with
    // verification.
    faulty.stuckByte = std::pair<std::size_t, std::uint8_t>{20, 0x5A};
    gaugesim::GaugeLine faultyLine(faulty, {2});

    auto pass = Plan(true);
    ASSERT_TRUE(pass);
    while (auto exchange = pass->NextExchange()) {
        // The second gauge of the pass (A 2) hangs on the faulty line.
        const bool toFaulty = pass->outcomes().size() == 1;
        const auto [completed, messages] = RunOnLine(*exchange, toFaulty ? faultyLine : line);
        pass->ExchangeEnded(completed, messages);
    }

    struct Expected {
        std::string line;
        int address;
        const registry::Tank* tank;
        CommissioningResult result;
        std::string message; // text the message holds
    };
    // The text of the differences up to its first number.
    const std::string differs = rs::Text(rs::Id::GaugeTableDiffers)
                                    .substr(0, rs::Text(rs::Id::GaugeTableDiffers).find('%'));
    // Listed in the order of the pass. The failures in the middle do not stop it: B 3 is still
    // written and checked after A 5 gave no answer.
    const Expected expected[] = {
        {"A", 1, &second, CommissioningResult::Checked,
         rs::Text(rs::Id::CommissioningTableMatches)},
        {"A", 2, &first, CommissioningResult::CheckFailed, differs},
        {"A", 4, &bare, CommissioningResult::Failed,
         rs::Format(rs::Id::RegistryNoRevision, {bare.name})},
        {"A", 5, &second, CommissioningResult::Failed, rs::Text(rs::Id::GaugeNotAnswering)},
        {"B", 3, &first, CommissioningResult::Checked, rs::Text(rs::Id::CommissioningTableMatches)},
    };
    ASSERT_TRUE(pass->Finished());
    // Must hold before the loop, which reads outcomes by the index of the expected list.
    ASSERT_EQ(pass->outcomes().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const CommissioningOutcome& outcome = pass->outcomes()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(outcome.line, expected[i].line);
        EXPECT_EQ(outcome.address, expected[i].address);
        EXPECT_EQ(outcome.tankName, expected[i].tank->name);
        EXPECT_EQ(outcome.result, expected[i].result) << outcome.message;
        // Only a part is searched for, since the message about differences goes on with numbers
        // that are not fixed here.
        EXPECT_NE(outcome.message.find(expected[i].message), std::string::npos) << outcome.message;
        EXPECT_EQ(outcome.succeeded, expected[i].result == CommissioningResult::Checked);
        EXPECT_EQ(outcome.user, "ivanov");
        // Empty means the registry took the event, so the failed gauges must have been recorded as
        // well.
        EXPECT_TRUE(outcome.notRecorded.empty()) << outcome.notRecorded;
    }
    EXPECT_FALSE(pass->AllSucceeded());

    // One "written" event per gauge, on its tank, with the gauge, the revision and the result.
    for (const registry::Tank* tank : {&first, &second, &bare}) {
        const auto events = registry_->Events(tank->id);
        ASSERT_TRUE(events);
        const auto current = registry_->CurrentRevision(*tank);
        std::vector<std::pair<int, bool>> recorded;
        for (const registry::Event& event : *events) {
            EXPECT_EQ(event.kind, registry::EventKind::Written);
            // The tank without a table has no current revision, and its event must then name none.
            EXPECT_EQ(event.revisionId.has_value(), current.has_value());
            if (current) {
                EXPECT_EQ(event.revisionId, current->id);
            }
            const auto gauges = registry_->Gauges(tank->id);
            ASSERT_TRUE(event.gaugeId);
            // Looks the gauge up by its id, which turns the stored id back into the address used
            // in the expected list.
            const auto gauge = std::ranges::find(*gauges, *event.gaugeId, &registry::Gauge::id);
            ASSERT_NE(gauge, gauges->end());
            // An event without a result counts as a success here, so a failed gauge matches only
            // if its failure was stored explicitly.
            recorded.emplace_back(gauge->address, event.succeeded.value_or(true));
        }
        std::vector<std::pair<int, bool>> wanted;
        for (const Expected& e : expected) {
            if (e.tank == tank)
                wanted.emplace_back(e.address, e.result == CommissioningResult::Checked);
        }
        // Only the recorded list needs sorting. The wanted one is already by address, for example
        // 2 then 3 for the first tank.
        std::ranges::sort(recorded);
        EXPECT_EQ(recorded, wanted) << tank->name;
    }

    // The report: the failures first, in the order of the pass, then the gauges written.
    const auto lines = CommissioningReportLines(pass->ReportInputs("2026-12-18"));
    std::vector<int> reported;
    // Each report line is tried against the heading of every gauge, built with the next running
    // number. Headings match only at the start of a line, and other lines of the report are passed
    // over.
    for (const std::string& text : lines) {
        for (const Expected& e : expected) {
            if (text.find(rs::Format(rs::Id::CommissioningGaugeLine,
                                     {std::int64_t{static_cast<std::int64_t>(reported.size() + 1)},
                                      e.tank->name, gauge::GaugeTypeName(gauge::GaugeType::Orin),
                                      e.line, std::int64_t{e.address}})) == 0)
                reported.push_back(e.address);
        }
    }
    // Failures 2, 4 and 5 keep the order of the pass, followed by the successes 1 and 3. The
    // numbering therefore follows the report, not the pass.
    EXPECT_EQ(reported, (std::vector<int>{2, 4, 5, 1, 3}));
}

TEST_F(SiteCommissioningTest, ACancelStopsBeforeTheNextGaugeAndLeavesTheRestUnrecorded) {
    const registry::Tank tank = AddTank("Р-1", 30, {{"A", 1}, {"A", 2}, {"A", 3}});
    gaugesim::GaugeLine line(gaugesim::GaugeBehaviour{}, {1, 2, 3});
    // The callback below needs the pass, but the pass is created from the callbacks. The pointer
    // is filled in after planning and before the first exchange runs.
    SiteCommissioning* running = nullptr;
    SiteCommissioning::Progress progress;
    int begun = 0;
    progress.begun = [&](int, int, const CommissionedGauge&) {
        ++begun;
    };
    // The index counts from zero, so the cancel comes as soon as the first gauge has ended, while
    // the pass is still reporting it.
    progress.ended = [&](int index, int, const CommissioningOutcome&) {
        if (index == 0)
            running->Cancel();
    };
    // Planned without verification, so a gauge that went well ends as Written and not as Checked.
    auto pass = Plan(false, progress);
    ASSERT_TRUE(pass);
    running = pass.get();
    RunPass(*pass, line);

    // The two gauges that were not reached get outcomes too, so the report can name them.
    ASSERT_EQ(pass->outcomes().size(), 3u);
    EXPECT_EQ(pass->outcomes()[0].result, CommissioningResult::Written);
    EXPECT_TRUE(pass->outcomes()[0].succeeded);
    for (std::size_t i : {1u, 2u})
        EXPECT_EQ(pass->outcomes()[i].result, CommissioningResult::Cancelled);
    // No start was announced for the cancelled gauges: the pass stopped between gauges, not inside
    // one.
    EXPECT_EQ(begun, 1);
    EXPECT_FALSE(pass->AllSucceeded());
    // The one event belongs to the gauge written; a cancelled gauge leaves no trace in the
    // registry.
    EXPECT_EQ(registry_->Events(tank.id)->size(), 1u);
    // Only the gauge written holds a table.
    EXPECT_GT(line.GaugeAt(0).TableArea().size(), 0u);
    // Gauges are counted by position from zero, so this is address 2, whose memory was not
    // touched.
    EXPECT_EQ(line.GaugeAt(1).TableArea().size(), 0u);
}

TEST_F(SiteCommissioningTest, ASiteWithoutGaugesIsRefused) {
    // The tank has a table, so the missing gauges are the only reason left for the refusal.
    AddTank("Р-1", 30, {});
    const auto planned = SiteCommissioning::Plan(*registry_, "Нефтебаза", {});
    ASSERT_FALSE(planned);
    EXPECT_EQ(planned.error().id, rs::Id::CommissioningSiteWithoutGauges);
    // A site name the registry does not know is refused as well, at planning and before any
    // exchange exists.
    EXPECT_FALSE(SiteCommissioning::Plan(*registry_, "Нет такого", {}));
}

} // namespace
