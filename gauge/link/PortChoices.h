#pragma once
// The choices of the write dialog and of the command line as lists and parsed values:
// addresses per gauge type, baud rates, stop bits. Shared so that both offer the same.

#include "gauge/GaugeType.h"
#include "gauge/link/GaugePort.h"

#include <QStringList>
#include <optional>

namespace gauge {

struct AddressList {
    QStringList items;
    int selected = 0; // index of the address chosen at first
};

AddressList AddressListOf(GaugeType type);

// The address as the list shows it, when the gauge type offers it.
std::optional<std::uint8_t> ParseAddress(GaugeType type, const QString& text);

inline constexpr qint32 kLineBaudRate = 19200;

// The rates the serial port offers; the gauge line's rate is always among them.
QStringList BaudRateItems();
QStringList StopBitItems();

// The port settings from the texts of the port, baud and stop-bit lists; nothing when the
// baud rate or the stop bits are not a choice of the lists.
std::optional<PortSettings> ParsePortSettings(const QString& port, const QString& baudRate,
                                              const QString& stopBits);

} // namespace gauge
