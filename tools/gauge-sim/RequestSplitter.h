#pragma once
// The gauge's side of the line: cuts the host's byte stream into request frames of the
// gauge's layout. Bytes that do not start a frame, and frames with a wrong checksum, are
// skipped, as a gauge's firmware would.

#include "gauge/Bytes.h"
#include "gauge/GaugeType.h"

namespace gaugesim {

class RequestSplitter {
public:
    explicit RequestSplitter(gauge::FrameLayout layout) : layout_(layout) {}

    std::vector<gauge::Bytes> Feed(gauge::ByteView bytes);
    // Forgets a frame left incomplete (the line was quiet too long).
    void DiscardPartial() { buffer_.clear(); }
    bool HasPartial() const { return !buffer_.empty(); }

private:
    gauge::FrameLayout layout_;
    gauge::Bytes buffer_;
};

} // namespace gaugesim
