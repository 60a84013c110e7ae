#pragma once
// Line faults the simulator can put on its replies, so the host's resends, assembly and
// checksum handling can be seen at work: lost, late, split, doubled or damaged replies.

#include "gauge/Bytes.h"

namespace gaugesim {

struct FaultOptions {
    bool silent = false;  // never answer
    int dropEvery = 0;    // lose every Nth reply
    int corruptEvery = 0; // damage the last byte of every Nth reply
    int repeatEvery = 0;  // send every Nth reply twice
    int delayMs = 0;      // answer this late
    int splitBytes = 0;   // send replies in pieces of this many bytes
};

// A piece of a reply and when to write it, counted from the request.
struct ScheduledPiece {
    int afterMs;
    gauge::Bytes bytes;
};

class ReplyFaults {
public:
    // Pieces are far enough apart to reach the host as separate chunks.
    static constexpr int kPieceGapMs = 15;

    explicit ReplyFaults(FaultOptions options) : options_(options) {}

    std::vector<ScheduledPiece> Plan(gauge::Bytes reply);

private:
    static bool Nth(int every, long count) { return every > 0 && count % every == 0; }

    FaultOptions options_;
    long replies_ = 0;
};

} // namespace gaugesim
