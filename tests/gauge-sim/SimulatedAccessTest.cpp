// The simulator's reads, access levels, memory pokes and masked log lines.

#include "gauge/Commands.h"
#include "gauge/Float24.h"
#include "gauge/Frames.h"
#include "tools/gauge-sim/RequestLog.h"
#include "tools/gauge-sim/SimOptions.h"
#include "tools/gauge-sim/SimulatedGauge.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace gaugesim {
namespace {

using gauge::Bytes;

// Both ends of each exchange in these tests use this address: Orin builds the gauge with it and
// Request frames for it. OnlyReply feeds such a frame to SimulatedGauge::Receive and hands back
// the answer for checking byte by byte. In those frames byte 1 is the address, byte 2 the data
// length, byte 3 the command, and the data starts at byte 4 with a checksum last. The log, option
// and poke tests further down need no gauge.
constexpr std::uint8_t kAddress = 2;

Bytes Request(std::uint8_t command, Bytes data) {
    return gauge::StandardRequest(kAddress, command, data);
}

// Feeds one request and insists on exactly one reply. EXPECT is used because gtest's ASSERT macros
// cannot stand in a function that returns a value, so a failure is recorded and an empty Bytes
// goes back when nothing was answered.
Bytes OnlyReply(SimulatedGauge& gauge, const Bytes& request) {
    const auto replies = gauge.Receive(request);
    EXPECT_EQ(replies.size(), 1u);
    return replies.empty() ? Bytes{} : replies[0];
}

// The address is set after the caller's choices, so a test can fill in access code, ask value or
// refusal and still get a gauge that hears what Request sends.
SimulatedGauge Orin(GaugeBehaviour behaviour = {}) {
    behaviour.address = kAddress;
    return SimulatedGauge(behaviour);
}

// The data is the area byte, then offset and count, both low byte first. ReadMemory(18, 3) sends
// the area followed by 12 00 03 00.
Bytes ReadMemory(std::uint16_t offset, std::uint16_t count) {
    Bytes data{gauge::kTableArea};
    gauge::AppendLittleEndian16(data, offset);
    gauge::AppendLittleEndian16(data, count);
    return Request(gauge::command::ReadMemory, data);
}

// The table area a write leaves: the header, then 40 points written ten at a time.
Bytes WriteTable(SimulatedGauge& gauge) {
    // The same bytes are sent to the gauge and returned, so callers compare what is read back with
    // what was written. A Float24 takes three bytes: four header values make 12 bytes and 40
    // points make 120, 132 in total.
    Bytes area;
    for (const float v : {0.0f, 0.01f, 2.0f, 5.0f}) {
        gauge::AppendFloat24(area, v);
    }
    for (int i = 0; i < 40; ++i) {
        gauge::AppendFloat24(area, 0.125f * static_cast<float>(i));
    }
    for (std::size_t at = 0; at < area.size();) {
        // The first write is the 12-byte header, each later one ten points of three bytes. 12 + 4
        // * 30 = 132 ends exactly at the end of the area; the number of points must stay a
        // multiple of ten, or the last slice would run past it.
        const std::size_t size = at == 0 ? 12 : 30;
        Bytes data{gauge::kTableArea};
        gauge::AppendLittleEndian16(data, static_cast<std::uint16_t>(at));
        data.insert(data.end(), area.begin() + static_cast<long>(at),
                    area.begin() + static_cast<long>(at + size));
        // The reply's content is not looked at here, but OnlyReply still fails the test if a write
        // goes unanswered.
        OnlyReply(gauge, Request(gauge::command::WriteMemory, data));
        at += size;
    }
    // The point count is not part of the table area: it is a parameter of its own, written as a
    // Float24 after the points.
    Bytes count{gauge::kPointCountParameter};
    gauge::AppendFloat24(count, 40.0f);
    OnlyReply(gauge, Request(gauge::command::WriteParameters, count));
    return area;
}

TEST(SimulatedRead, ServesThePointCountAndTheTableAreaAsWritten) {
    SimulatedGauge gauge = Orin();
    const Bytes area = WriteTable(gauge);
    // The reply repeats the parameter number at byte 4, so the value starts at byte 5.
    const Bytes count = OnlyReply(gauge, Request(gauge::command::ReadParameter, {0x27}));
    EXPECT_EQ(count[3], 0x8F);
    EXPECT_EQ(count[4], 0x27);
    EXPECT_FLOAT_EQ(gauge::DecodeFloat24(count, 5), 40.0f);
    Bytes read;
    // Reads go in steps of 54 bytes, unlike the 12 and 30 of the writes, so the gauge has to serve
    // ranges that cross the borders between writes. For 132 bytes the offsets are 0, 54 and 108,
    // with sizes 54, 54 and 24.
    for (std::uint16_t offset = 0; offset < area.size(); offset += 54) {
        const auto size =
            static_cast<std::uint16_t>(std::min<std::size_t>(54, area.size() - offset));
        const Bytes reply = OnlyReply(gauge, ReadMemory(offset, size));
        EXPECT_EQ(reply[3], 0x8A);
        EXPECT_EQ(gauge::ReadLittleEndian16(reply, 5), offset);
        // Memory starts at byte 7, behind the area byte and the two offset bytes; the last byte is
        // the checksum and is left out.
        read.insert(read.end(), reply.begin() + 7, reply.end() - 1);
    }
    EXPECT_EQ(read, area);
}

TEST(SimulatedRead, APokedByteIsServedByTheNextRead) {
    SimulatedGauge gauge = Orin();
    const Bytes area = WriteTable(gauge);
    // Byte 20 is the last byte of the third point: 12 header bytes, then 2 * 3 bytes of earlier
    // points, put that point at 18 to 20. Flipping one bit guarantees a value different from the
    // one written.
    gauge.Poke(20, static_cast<std::uint8_t>(area[20] ^ 0x40));
    // Reading from 18 puts area byte 18 at reply byte 7 and the poked byte 20 at reply byte 9, so
    // the check also shows that a neighbour kept its value.
    const Bytes reply = OnlyReply(gauge, ReadMemory(18, 3));
    EXPECT_EQ(reply[7], area[18]);
    EXPECT_EQ(reply[9], area[20] ^ 0x40);
}

// One SetAccessLevel request to a fresh gauge: how the gauge is set up, what is sent, and the
// answer and level expected afterwards.
struct AccessCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    float gaugeCode;
    // The identifier the gauge demands before it takes a code. Left empty, a code sent with
    // identifier 0x01 is judged at once.
    std::optional<std::uint8_t> askValue;
    bool refuse;
    Bytes data; // of the SetAccessLevel request
    std::uint8_t status;
    // Expected at byte 6 of the reply: the value asked for when the status is 0x20, zero in the
    // other rows.
    std::uint8_t identifier;
    AccessLevelHeld held;
};

// Five data bytes: the level, the identifier and the code as a three-byte Float24.
Bytes Admin(std::uint8_t identifier, float code) {
    Bytes data{gauge::kLevelAdministrator, identifier};
    gauge::AppendFloat24(data, code);
    return data;
}

class SimulatedAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(SimulatedAccess, AnswersAsTheGaugeDoes) {
    const auto& c = GetParam();
    GaugeBehaviour behaviour;
    behaviour.accessCode = c.gaugeCode;
    behaviour.askValue = c.askValue;
    behaviour.refuseAccess = c.refuse;
    SimulatedGauge gauge = Orin(behaviour);
    // Sent as 0x3E on the wire, answered with 0x9E.
    const Bytes reply = OnlyReply(gauge, Request(gauge::command::SetAccessLevel, c.data));
    // Fatal on purpose, since the checks below index up to byte 6.
    ASSERT_EQ(reply.size(), 8u);
    EXPECT_EQ(reply[3], 0x9E);
    EXPECT_EQ(reply[4], c.status);
    EXPECT_EQ(reply[6], c.identifier);
    EXPECT_EQ(gauge.AccessLevel(), c.held);
}

// In the rows 0x5A goes with a level granted, 0x00 with a refusal and 0x20 with a demand for
// another identifier; the last two leave the level at None. With ask value 0xF5, the right code
// under 0x01 gets 0x20 and 0xF5 back, and the same code under 0xF5 gets 0x5A. That second row
// starts on a fresh gauge, so no earlier demand is needed. Without an ask value, 0xF5 is refused
// even with the right code.
INSTANTIATE_TEST_SUITE_P(
    Requests, SimulatedAccess,
    testing::Values(
        AccessCase{"User", 8051, {}, false, {0xE6}, 0x5A, 0x00, AccessLevelHeld::User},
        AccessCase{"AdministratorRightCode",
                   8051,
                   {},
                   false,
                   Admin(0x01, 8051),
                   0x5A,
                   0x00,
                   AccessLevelHeld::Administrator},
        AccessCase{"AdministratorWrongCode",
                   8051,
                   {},
                   false,
                   Admin(0x01, 1234),
                   0x00,
                   0x00,
                   AccessLevelHeld::None},
        AccessCase{"OwnCode",
                   1234,
                   {},
                   false,
                   Admin(0x01, 1234),
                   0x5A,
                   0x00,
                   AccessLevelHeld::Administrator},
        AccessCase{"AsksForTheCode", 8051, 0xF5, false, Admin(0x01, 8051), 0x20, 0xF5,
                   AccessLevelHeld::None},
        AccessCase{"TakesTheCodeAskedFor", 8051, 0xF5, false, Admin(0xF5, 8051), 0x5A, 0x00,
                   AccessLevelHeld::Administrator},
        AccessCase{"WrongCodeAskedFor", 8051, 0xF5, false, Admin(0xF5, 8052), 0x00, 0x00,
                   AccessLevelHeld::None},
        AccessCase{"AsksForAnotherValue", 8051, 0x10, false, Admin(0x01, 8051), 0x20, 0x10,
                   AccessLevelHeld::None},
        AccessCase{"UnaskedCodeIdentifier",
                   8051,
                   {},
                   false,
                   Admin(0xF5, 8051),
                   0x00,
                   0x00,
                   AccessLevelHeld::None},
        AccessCase{"RefusesEverything", 8051, {}, true, {0xE6}, 0x00, 0x00, AccessLevelHeld::None}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(SimulatedAccess, TheLevelHeldIsInTheDump) {
    SimulatedGauge gauge = Orin();
    OnlyReply(gauge, Request(gauge::command::SetAccessLevel, Admin(0x01, 8051)));
    EXPECT_NE(gauge.Dump().find("access-level administrator\n"), std::string::npos);
}

TEST(RequestLog, TheAccessCodeIsMasked) {
    const Bytes coded = Request(gauge::command::SetAccessLevel, Admin(0x01, 8051));
    const std::string line = LoggedFrame(coded);
    // Each byte is logged as two hex digits and a space, so 18 characters are the first six bytes:
    // start, address, length 5, command, level and identifier. The four masked bytes after them
    // are the three of the code and the checksum.
    EXPECT_EQ(line.substr(0, 18), "B5 02 05 3E E7 01 ");
    EXPECT_EQ(line.substr(18), "** ** ** ** ");
    // A user-level request carries no code, and neither does a memory read, so both must stay
    // fully readable in the log.
    EXPECT_EQ(LoggedFrame(Request(gauge::command::SetAccessLevel, {0xE6})).find('*'),
              std::string::npos);
    EXPECT_EQ(LoggedFrame(ReadMemory(0, 54)).find('*'), std::string::npos);
}

// Bytes laid at the very end of a readable page with an unreadable page after it: a look
// past their end stops the program with a fault instead of passing unnoticed.
class BytesAtPageEnd {
public:
    // Maps two pages, closes the second and copies the bytes so that the last one touches the
    // border. The bytes must fit in one page. gtest's ASSERT macros cannot be used in a
    // constructor, so a failed mapping or protection leaves start_ null for Ready() to report.
    explicit BytesAtPageEnd(const Bytes& bytes)
        : pageSize_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        void* pages = mmap(nullptr, 2 * pageSize_, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) {
            return;
        }
        // Stored before mprotect is tried, so the destructor releases the mapping even if the
        // protection fails.
        pages_ = static_cast<std::uint8_t*>(pages);
        if (mprotect(pages_ + pageSize_, pageSize_, PROT_NONE) != 0) {
            return;
        }
        start_ = pages_ + pageSize_ - bytes.size();
        // An empty vector may give a null data(), which memcpy must not receive even for zero
        // bytes. start_ then points at the closed page itself, so reading even one byte faults.
        if (!bytes.empty()) {
            std::memcpy(start_, bytes.data(), bytes.size());
        }
        size_ = bytes.size();
    }
    ~BytesAtPageEnd() {
        if (pages_) {
            munmap(pages_, 2 * pageSize_);
        }
    }
    // The object owns the mapping; a copy would unmap the same pages a second time.
    BytesAtPageEnd(const BytesAtPageEnd&) = delete;
    BytesAtPageEnd& operator=(const BytesAtPageEnd&) = delete;

    bool Ready() const { return start_ != nullptr; }
    // Valid only while this object lives, as it points straight into the mapping.
    gauge::ByteView View() const { return {start_, size_}; }

private:
    std::size_t pageSize_;
    std::uint8_t* pages_ = nullptr;
    std::uint8_t* start_ = nullptr;
    std::size_t size_ = 0;
};

// The command sits at byte 3 and the level at byte 4, so deciding whether to mask needs a length
// check first. For the three-byte frame, byte 3 is already the first byte of the closed page.
TEST(RequestLog, ShortFramesAreLoggedWithoutLookingPastTheirEnd) {
    // A УЗК-400 answer, pieces of a split reply, and an empty read.
    const Bytes frames[] = {{0xB5, 0x04, 0x00}, {0xB5, 0x02}, {0xB5}, {}};
    const char* logged[] = {"B5 04 00 ", "B5 02 ", "B5 ", ""};
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        const BytesAtPageEnd guarded(frames[i]);
        ASSERT_TRUE(guarded.Ready());
        EXPECT_EQ(LoggedFrame(guarded.View()), logged[i]);
    }
}

TEST(SimOptions, AccessOptions) {
    // --ask-code takes no value and stands for 0xF5, while --ask-value further down takes a number
    // read as hex without a prefix: "10" gives 0x10, not ten.
    const char* argv[] = {"gauge-sim", "--access-code", "1234.5", "--ask-code", "--refuse-access"};
    const auto parsed = ParseOptions(5, argv);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_FLOAT_EQ(parsed.options.gauge.accessCode, 1234.5f);
    EXPECT_EQ(parsed.options.gauge.askValue, std::optional<std::uint8_t>(0xF5));
    EXPECT_TRUE(parsed.options.gauge.refuseAccess);

    const char* other[] = {"gauge-sim", "--ask-value", "10"};
    EXPECT_EQ(ParseOptions(3, other).options.gauge.askValue, std::optional<std::uint8_t>(0x10));
    const char* none[] = {"gauge-sim"};
    EXPECT_FLOAT_EQ(ParseOptions(1, none).options.gauge.accessCode, 8051.0f);
}

// A mistyped code is usually close to the real one, so the message must report the mistake without
// quoting the text.
TEST(SimOptions, AMistypedCodeIsNotRepeatedInTheError) {
    const char* argv[] = {"gauge-sim", "--access-code", "80x51"};
    const std::string error = ParseOptions(3, argv).error;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find("80x51"), std::string::npos);
}

TEST(SimOptions, AStuckByteTakesAnAddressAndAByte) {
    // Address and value may each be decimal or 0x-prefixed hex: 0x1D is 29, while 18 stays
    // eighteen.
    const char* good[] = {"gauge-sim", "--stuck-byte", "0x1D=18"};
    const auto stuck = ParseOptions(3, good).options.gauge.stuckByte;
    ASSERT_TRUE(stuck.has_value());
    EXPECT_EQ(stuck->first, 29u);
    EXPECT_EQ(stuck->second, 18);
    // Refused in turn: no value, a value above one byte, an address that is not a number, and a
    // blank where the equals sign belongs.
    for (const char* bad : {"29", "29=256", "x=1", "29 1"}) {
        const char* argv[] = {"gauge-sim", "--stuck-byte", bad};
        EXPECT_FALSE(ParseOptions(3, argv).error.empty()) << bad;
    }
}

struct PokeCase {
    const char* line;
    // Empty when the line must be refused. The value is an int so that the table can be written
    // with plain numbers.
    std::optional<std::pair<std::size_t, int>> poke;
};

class PokeCommand : public testing::TestWithParam<PokeCase> {};

TEST_P(PokeCommand, TakesAnAddressAndAByte) {
    const auto poke = ParsePoke(GetParam().line);
    // Fatal, so the expected pair is only looked into when the row has one.
    ASSERT_EQ(poke.has_value(), GetParam().poke.has_value());
    if (poke) {
        EXPECT_EQ(poke->address, GetParam().poke->first);
        EXPECT_EQ(poke->value, GetParam().poke->second);
    }
}

// Addresses reach 65535 and values 255; one more of either is refused, not wrapped round. 0x14
// 0xFF gives the same poke as 20 255. Exactly two numbers must follow the word poke.
INSTANTIATE_TEST_SUITE_P(
    Lines, PokeCommand,
    testing::Values(PokeCase{"poke 20 255", std::pair<std::size_t, int>{20, 255}},
                    PokeCase{"poke 0x14 0xFF", std::pair<std::size_t, int>{20, 255}},
                    PokeCase{"poke 65535 0", std::pair<std::size_t, int>{65535, 0}},
                    PokeCase{"poke 20 256", std::nullopt}, PokeCase{"poke 65536 1", std::nullopt},
                    PokeCase{"poke 20", std::nullopt}, PokeCase{"poke 1 2 3", std::nullopt},
                    PokeCase{"peek 1 2", std::nullopt}));

} // namespace
} // namespace gaugesim
