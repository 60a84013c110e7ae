/*
 * Turns one finished reply into the pieces to write and their times, applying the faults in a
 * fixed order: loss, damage, splitting, repetition.
 */
#include "tools/gauge-sim/ReplyFaults.h"

#include <algorithm>

namespace gaugesim {

std::vector<ScheduledPiece> ReplyFaults::Plan(gauge::Bytes reply) {
    // Counted before the early return, so lost replies count too: with dropEvery 3, calls 3, 6 and
    // 9 give no pieces.
    ++replies_;
    std::vector<ScheduledPiece> pieces;
    if (options_.silent || Nth(options_.dropEvery, replies_)) {
        return pieces;
    }
    if (Nth(options_.corruptEvery, replies_) && !reply.empty()) {
        reply.back() ^= 0x5A;
    }
    int at = options_.delayMs;
    if (options_.splitBytes > 0) {
        const auto size = static_cast<std::ptrdiff_t>(reply.size());
        // With 12 bytes, splitBytes 5 and no delay, the pieces are 5 bytes at 0 ms, 5 at 15 and 2
        // at 30; a repeat would follow at 45.
        for (std::ptrdiff_t from = 0; from < size; from += options_.splitBytes) {
            const auto to = std::min<std::ptrdiff_t>(from + options_.splitBytes, size);
            pieces.push_back({at, gauge::Bytes(reply.begin() + from, reply.begin() + to)});
            at += kPieceGapMs;
        }
    } else {
        pieces.push_back({at, reply});
        at += kPieceGapMs;
    }
    if (Nth(options_.repeatEvery, replies_)) {
        // The repeat goes out whole even if the first copy was split, and carries the same damage.
        pieces.push_back({at, reply});
    }
    return pieces;
}

} // namespace gaugesim
