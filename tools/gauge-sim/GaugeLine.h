#pragma once
// Several gauges hanging on one serial line, as on a site: every gauge hears every request,
// each keeps its own memory and answers only the requests sent to its address. A gauge can
// be dead: it hears its requests and never answers, as a gauge whose power or transmitter
// has failed (the host runs out of resends and reports the gauge as not answering).

#include "tools/gauge-sim/SimulatedGauge.h"

#include <set>
#include <vector>

namespace gaugesim {

class GaugeLine {
public:
    // One gauge of `behaviour` (its type and faults) at each address; those in `dead` never
    // answer.
    GaugeLine(const GaugeBehaviour& behaviour, const std::vector<std::uint8_t>& addresses,
              const std::set<std::uint8_t>& dead = {});

    // The complete requests among these bytes, each with the reply of the gauge it was sent
    // to (none when no gauge answers it).
    std::vector<Answered> Exchange(gauge::ByteView bytes);
    void DiscardPartial();
    bool HasPartial() const;

    // Each gauge's memory (as SimulatedGauge::Dump), in the order of the addresses.
    std::string Dump() const;
    // Changes one byte of every gauge's "ОРИН" table area.
    void Poke(std::size_t address, std::uint8_t value);

    std::size_t GaugeCount() const { return gauges_.size(); }
    const SimulatedGauge& GaugeAt(std::size_t index) const { return gauges_[index].gauge; }

private:
    struct OnLine {
        SimulatedGauge gauge;
        bool dead = false;
    };
    std::vector<OnLine> gauges_;
};

} // namespace gaugesim
