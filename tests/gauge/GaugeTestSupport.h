#pragma once
// Helpers shared by the gauge tests: tables on show, reply frames as a gauge sends them, and
// picking actions out of an exchange's answer.

#include "core/NumberText.h"
#include "gauge/ExchangeActions.h"
#include "gauge/Frames.h"
#include "gauge/WritePreparation.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

namespace gauge::test {

// A table of `points` rows from `startLevel` by `step` mm with volume(i) m³, shown with a
// comma as decimal separator.
inline CalibrationTable MakeTable(int points, int step, const std::function<double(int)>& volume,
                                  int startLevel = 0) {
    TableHeader header;
    header.step = static_cast<float>(step);
    header.style = {',', 6};
    CalibrationTable table(header);
    for (int i = 0; i < points; ++i) {
        if (!table.Append(startLevel + i * step, volume(i)))
            throw std::invalid_argument("a row the table cannot take");
    }
    return table;
}

inline WritePreparation Prepare(const CalibrationTable& table, const std::string& height,
                                const std::string& fullVolume, double tankVolume) {
    PreparationResult result = PrepareWrite({table, height, fullVolume, tankVolume, ','});
    if (!result.data) {
        throw std::runtime_error("preparation failed: " + result.message);
    }
    return *result.data;
}

inline std::vector<Bytes> FramesOf(const Actions& actions) {
    std::vector<Bytes> frames;
    for (const Action& action : actions) {
        if (const auto* send = std::get_if<SendFrame>(&action)) {
            frames.push_back(send->bytes);
        }
    }
    return frames;
}

inline std::vector<ShowMessage> MessagesOf(const Actions& actions) {
    std::vector<ShowMessage> messages;
    for (const Action& action : actions) {
        if (const auto* message = std::get_if<ShowMessage>(&action)) {
            messages.push_back(*message);
        }
    }
    return messages;
}

template <typename T>
bool Contains(const Actions& actions) {
    return std::any_of(actions.begin(), actions.end(),
                       [](const Action& a) { return std::holds_alternative<T>(a); });
}

// Whether the exchange says it completed, when the actions end it; nothing otherwise.
inline std::optional<bool> Completion(const Actions& actions) {
    for (const Action& action : actions) {
        if (const auto* end = std::get_if<ExchangeFinished>(&action)) {
            return end->completed;
        }
    }
    return std::nullopt;
}

// Index of the first action of type T, or -1.
template <typename T>
int IndexOf(const Actions& actions) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (std::holds_alternative<T>(actions[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

inline Bytes OrinReply(std::uint8_t address, std::uint8_t command, Bytes data) {
    return StandardRequest(address, command, data);
}

inline Bytes MemoryReply(std::uint8_t address, std::uint16_t echoed, std::uint8_t written) {
    Bytes data{0xA0};
    AppendLittleEndian16(data, echoed);
    data.push_back(written);
    return StandardRequest(address, 0x9A, data);
}

inline Bytes CountReply(std::uint8_t address, std::uint8_t firstByte = 0x27) {
    return StandardRequest(address, 0x91, Bytes{firstByte});
}

inline Bytes TableWriteReply(std::uint8_t address, std::uint8_t status) {
    return StandardRequest(address, 0x35, Bytes{status});
}

} // namespace gauge::test
