/*
 * Forwards the GaugePort calls to one QSerialPort and relays its readyRead as bytesArrived, the
 * cue to call ReadAll.
 */
#pragma once
// GaugePort over a real serial port (or a pseudo-terminal).

#include "gauge/link/GaugePort.h"

namespace gauge {

class SerialGaugePort final : public GaugePort {
    Q_OBJECT
public:
    explicit SerialGaugePort(QObject* parent = nullptr);

    bool Open(const PortSettings& settings) override;
    void Close() override;
    bool IsOpen() const override { return port_.isOpen(); }
    void Write(const QByteArray& bytes) override;
    QByteArray ReadAll() override { return port_.readAll(); }
    QString ErrorText() const override { return port_.errorString(); }

private:
    // Held by value: destroying this object also closes a port that is still open.
    QSerialPort port_;
};

} // namespace gauge
