/*
 * Sends the host's bytes to every gauge in gauges_ and merges their findings into one list of
 * requests with at most one reply each. A dead gauge still takes the bytes in and stores what is
 * written to it; only its reply is withheld here. Each gauge holds its own partial request, and
 * DiscardPartial drops them all together so that the gauges stay in step.
 */
#include "tools/gauge-sim/GaugeLine.h"

namespace gaugesim {

GaugeLine::GaugeLine(const GaugeBehaviour& behaviour, const std::vector<std::uint8_t>& addresses,
                     const std::set<std::uint8_t>& dead) {
    gauges_.reserve(addresses.size());
    for (const std::uint8_t address : addresses) {
        GaugeBehaviour own = behaviour;
        own.address = address;
        gauges_.push_back({SimulatedGauge(own), dead.contains(address)});
    }
}

std::vector<Answered> GaugeLine::Exchange(gauge::ByteView bytes) {
    // Every gauge cuts the same bytes into the same requests, so the i-th request each one
    // finds is the same frame; at most one gauge (the addressed one) answers it.
    std::vector<Answered> line;
    for (OnLine& onLine : gauges_) {
        std::vector<Answered> heard = onLine.gauge.Exchange(bytes);
        if (line.empty()) {
            line.reserve(heard.size());
            for (Answered& answered : heard)
                line.push_back({std::move(answered.request), std::nullopt});
        }
        for (std::size_t i = 0; i < heard.size() && i < line.size(); ++i) {
            // The first gauge's requests have been moved into line by now, but its replies are
            // still in heard, so this loop treats it like the others.
            if (heard[i].reply && !onLine.dead && !line[i].reply)
                line[i].reply = std::move(heard[i].reply);
        }
    }
    return line;
}

void GaugeLine::DiscardPartial() {
    for (OnLine& onLine : gauges_)
        onLine.gauge.DiscardPartial();
}

bool GaugeLine::HasPartial() const {
    // The first gauge can speak for all, as each has been fed the same bytes and cuts them by the
    // same layout.
    return !gauges_.empty() && gauges_.front().gauge.HasPartial();
}

std::string GaugeLine::Dump() const {
    std::string dump;
    for (const OnLine& onLine : gauges_)
        dump += onLine.gauge.Dump();
    return dump;
}

void GaugeLine::Poke(std::size_t address, std::uint8_t value) {
    for (OnLine& onLine : gauges_)
        onLine.gauge.Poke(address, value);
}

} // namespace gaugesim
