#include "gauge/ReadBackVerification.h"

#include "gauge/ReadBackCheck.h"
#include "gauge/ReadExchange.h"

namespace gauge {
namespace {

// The texts of the read-back table are not shown; the comparison reads its volumes.
constexpr int kReadBackPrecision = 6;

} // namespace

ReadBackVerification::ReadBackVerification(CalibrationTable sent, const TableAreaHeader& sentHeader,
                                           std::uint8_t address, char decimalSeparator)
    : sent_(std::move(sent)), sentHeader_(sentHeader), address_(address),
      separator_(decimalSeparator) {}

void ReadBackVerification::WriteEnded(bool completed) {
    if (!reading_) {
        written_ = completed;
    }
}

std::unique_ptr<Exchange> ReadBackVerification::MakeRead(LinkState& link, ExchangeTimings timings) {
    reading_ = true;
    return std::make_unique<ReadExchange>(address_, link, readBack_,
                                          static_cast<ReadTarget&>(*this), kReadBackPrecision,
                                          separator_, timings);
}

ShowMessage ReadBackVerification::Judge() const {
    // Judged once the read is complete, so its header has arrived.
    const ReadBackComparison comparison =
        CompareReadBack(sent_, sentHeader_, readBack_, readHeader_);
    return {comparison.Same() ? MessageKind::Information : MessageKind::Warning,
            ReadBackText(comparison)};
}

} // namespace gauge
