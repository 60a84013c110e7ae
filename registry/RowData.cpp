/*
 * Turns a table's rows and uncertainties into byte strings, rebuilds a table from such strings and
 * computes their checksum. Packing and unpacking share one layout, so PutDouble and DoubleAt must
 * change together, and rows already stored depend on it too. UnpackRows does not look at the
 * checksum; comparing it is a separate step for the caller.
 */
#include "registry/RowData.h"

#include <QCryptographicHash>
#include <bit>
#include <cstdint>

namespace registry {

namespace {

void PutDouble(std::string& out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // Shifting picks the bytes by value, so the order does not depend on the machine: 1.0 is
    // 0x3FF0000000000000 and gives six zero bytes, then F0 and 3F.
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// Needs eight bytes from `offset` on and does not check for them; UnpackRows tests both sizes
// first. The unsigned char cast keeps a byte of 0x80 or more from spreading its sign over the
// higher bits.
double DoubleAt(const std::string& data, std::size_t offset) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i)
        bits |= std::uint64_t(static_cast<unsigned char>(data[offset + i])) << (8 * i);
    return std::bit_cast<double>(bits);
}

} // namespace

std::string PackRows(const CalibrationTable& table) {
    std::string data;
    data.reserve(table.Points().size() * 16);
    for (const TablePoint& point : table.Points()) {
        PutDouble(data, point.level);
        PutDouble(data, point.volume);
    }
    return data;
}

std::string PackUncertainties(const CalibrationTable& table) {
    std::string data;
    for (const double u : table.Uncertainties())
        PutDouble(data, u);
    return data;
}

std::optional<CalibrationTable> UnpackRows(const TableHeader& header, const std::string& rows,
                                           const std::string& uncertainties) {
    // A row takes 16 bytes: 48 bytes are three rows, 40 are refused.
    if (rows.size() % 16 != 0 || uncertainties.size() % 8 != 0)
        return std::nullopt;
    CalibrationTable table(header);
    for (std::size_t offset = 0; offset < rows.size(); offset += 16) {
        if (!table.Append(DoubleAt(rows, offset), DoubleAt(rows, offset + 8)))
            return std::nullopt;
    }
    // Empty stands for a table without uncertainties, which PackUncertainties writes as an empty
    // string.
    if (!uncertainties.empty()) {
        std::vector<double> values;
        for (std::size_t offset = 0; offset < uncertainties.size(); offset += 8)
            values.push_back(DoubleAt(uncertainties, offset));
        if (!table.SetUncertainties(std::move(values)))
            return std::nullopt;
    }
    return table;
}

std::string RowsChecksum(const std::string& rows, const std::string& uncertainties) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(rows.data(), static_cast<qsizetype>(rows.size())));
    hash.addData(
        QByteArrayView(uncertainties.data(), static_cast<qsizetype>(uncertainties.size())));
    return hash.result().toHex().toStdString();
}

} // namespace registry
