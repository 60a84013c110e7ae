// Several simulated gauges on one line: each answers its own address from its own memory, a
// dead one never answers, and the command line that puts them there.

#include "tools/gauge-sim/GaugeLine.h"

#include "gauge/Commands.h"
#include "gauge/Frames.h"
#include "tools/gauge-sim/SimOptions.h"

#include <gtest/gtest.h>

namespace gaugesim {
namespace {

using gauge::Bytes;

Bytes WriteMemory(std::uint8_t address, Bytes bytes) {
    Bytes data{gauge::kTableArea, 0x00, 0x00};
    data.insert(data.end(), bytes.begin(), bytes.end());
    return gauge::StandardRequest(address, gauge::command::WriteMemory, data);
}

TEST(GaugeLine, EachGaugeAnswersItsAddressFromItsOwnMemoryAndADeadOneNever) {
    GaugeLine line(GaugeBehaviour{}, {1, 2, 3}, {2});
    const std::vector<std::uint8_t> order{3, 2, 1};
    // Requests to each address, arriving in one chunk: each gauge writes its own byte.
    Bytes stream;
    for (const std::uint8_t address : order) {
        const Bytes request = WriteMemory(address, {static_cast<std::uint8_t>(0xA0 | address)});
        stream.insert(stream.end(), request.begin(), request.end());
    }
    const auto answered = line.Exchange(stream);
    ASSERT_EQ(answered.size(), 3u);
    for (const std::uint8_t address : order) {
        const Answered& one = answered[std::size_t(3 - address)];
        EXPECT_EQ(one.request[1], address);
        if (address == 2) {
            EXPECT_FALSE(one.reply) << "the dead gauge answered";
            continue;
        }
        ASSERT_TRUE(one.reply) << int{address};
        EXPECT_EQ((*one.reply)[1], address);
    }
    ASSERT_EQ(line.GaugeCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The dead gauge still takes what it hears; each holds only its own write.
        const gauge::ByteView area = line.GaugeAt(i).TableArea();
        ASSERT_EQ(area.size(), 1u);
        EXPECT_EQ(area[0], 0xA0 + i + 1) << i;
    }
    // A request to an address no gauge has goes unanswered.
    const auto nobody = line.Exchange(WriteMemory(9, {0x01}));
    ASSERT_EQ(nobody.size(), 1u);
    EXPECT_FALSE(nobody[0].reply);
}

struct LineOptionsCase {
    std::vector<const char*> args;
    std::vector<std::uint8_t> addresses;
    std::set<std::uint8_t> dead;
    bool refused = false;
};

class LineOptions : public testing::TestWithParam<LineOptionsCase> {};

TEST_P(LineOptions, AddressesAndDeadGauges) {
    std::vector<const char*> argv{"gauge-sim"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    const ParsedOptions parsed = ParseOptions(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(!parsed.error.empty(), GetParam().refused) << parsed.error;
    if (GetParam().refused)
        return;
    EXPECT_EQ(parsed.options.addresses, GetParam().addresses);
    EXPECT_EQ(parsed.options.deadAddresses, GetParam().dead);
    EXPECT_EQ(parsed.options.gauge.address, GetParam().addresses.front());
}

INSTANTIATE_TEST_SUITE_P(
    SimOptions, LineOptions,
    testing::Values(
        LineOptionsCase{{}, {1}, {}}, LineOptionsCase{{"--address", "7"}, {7}, {}},
        LineOptionsCase{{"--type", "b204"}, {0}, {}},
        LineOptionsCase{
            {"--addresses", "1,2,3,4,5,6", "--refuse-address", "4"}, {1, 2, 3, 4, 5, 6}, {4}},
        LineOptionsCase{{"--addresses", "5,3", "--refuse-address", "3", "--refuse-address", "5"},
                        {5, 3},
                        {3, 5}},
        LineOptionsCase{{"--refuse-address", "1"}, {1}, {1}},
        LineOptionsCase{{"--addresses", "1,2", "--refuse-address", "3"}, {}, {}, true},
        LineOptionsCase{{"--addresses", "1,1"}, {}, {}, true},
        LineOptionsCase{{"--addresses", "1,255"}, {}, {}, true},
        LineOptionsCase{{"--addresses", "1,x"}, {}, {}, true},
        LineOptionsCase{{"--address", "1", "--addresses", "2"}, {}, {}, true}));

} // namespace
} // namespace gaugesim
