/*
 * Turns a gauge type's address range and the system's baud rates into texts for the dialogs'
 * lists, and chosen texts back into an address or PortSettings. The lists and the parsers draw on
 * the same sources, AddressesOf and BaudRateItems, so a text taken from a list parses again. A
 * text that is not a choice gives an empty optional.
 */
#include "gauge/link/PortChoices.h"

#include <QSerialPortInfo>
#include <algorithm>

namespace gauge {

AddressList AddressListOf(GaugeType type) {
    const AddressRange range = AddressesOf(type);
    AddressList list;
    for (int address = range.first; address <= range.last; ++address)
        list.items << QString::number(address);
    // An index into the items, not an address: for a range from 1 with 3 preselected it is 3 - 1 =
    // 2.
    list.selected = range.preselected - range.first;
    return list;
}

std::optional<std::uint8_t> ParseAddress(GaugeType type, const QString& text) {
    bool ok = false;
    const int address = text.trimmed().toInt(&ok);
    const AddressRange range = AddressesOf(type);
    // The range is checked on the int, before the cast below could wrap it: 257 would become 1.
    if (!ok || address < range.first || address > range.last)
        return std::nullopt;
    return static_cast<std::uint8_t>(address);
}

QStringList BaudRateItems() {
    QStringList items;
    QList<qint32> rates = QSerialPortInfo::standardBaudRates();
    if (!rates.contains(kLineBaudRate))
        rates << kLineBaudRate;
    std::sort(rates.begin(), rates.end());
    for (const qint32 rate : rates)
        items << QString::number(rate);
    return items;
}

QStringList StopBitItems() {
    // One and a half stop bits exist only on some systems' ports; the gauges use 1 or 2.
    return {"1", "2"};
}

std::optional<PortSettings> ParsePortSettings(const QString& port, const QString& baudRate,
                                              const QString& stopBits) {
    bool ok = false;
    const qint32 rate = baudRate.trimmed().toInt(&ok);
    // The parsed number is formatted again for the lookup, so that "019200" still matches the item
    // "19200".
    if (!ok || !BaudRateItems().contains(QString::number(rate)))
        return std::nullopt;
    PortSettings settings;
    settings.portName = port.trimmed();
    settings.baudRate = rate;
    if (stopBits.trimmed() == "1")
        settings.stopBits = QSerialPort::OneStop;
    else if (stopBits.trimmed() == "2")
        settings.stopBits = QSerialPort::TwoStop;
    else
        return std::nullopt;
    return settings;
}

} // namespace gauge
