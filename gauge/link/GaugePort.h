#pragma once
// The serial port as an exchange needs it, behind a small interface so that tests can put
// a fake in its place.

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace gauge {

struct PortSettings {
    QString portName;
    qint32 baudRate = 19200;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

class GaugePort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool Open(const PortSettings& settings) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual void Write(const QByteArray& bytes) = 0;
    // Everything that has arrived since the last call.
    virtual QByteArray ReadAll() = 0;
    virtual QString ErrorText() const = 0;

signals:
    void bytesArrived();
};

} // namespace gauge
