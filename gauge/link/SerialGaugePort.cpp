#include "gauge/link/SerialGaugePort.h"

namespace gauge {

SerialGaugePort::SerialGaugePort(QObject* parent) : GaugePort(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &GaugePort::bytesArrived);
}

bool SerialGaugePort::Open(const PortSettings& settings) {
    port_.setPortName(settings.portName);
    port_.setBaudRate(settings.baudRate);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(settings.stopBits);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        return false;
    }
    // The gauge uses no handshake lines. A pseudo-terminal has none and refuses the
    // request ("unsupported operation"); the line works all the same.
    if (!port_.setDataTerminalReady(false) || !port_.setRequestToSend(false)) {
        port_.clearError();
    }
    return true;
}

void SerialGaugePort::Close() {
    if (port_.isOpen()) {
        port_.close();
    }
}

void SerialGaugePort::Write(const QByteArray& bytes) {
    port_.write(bytes);
}

} // namespace gauge
