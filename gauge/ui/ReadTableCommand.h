#pragma once
// The main window's "Считать таблицу": shows the read dialog and on "ОК" reads the table of
// an "ОРИН" gauge into the table on show. The read goes on after the dialog has closed; the
// signals tell the main window to switch to the loaded-table mode, to show the header's
// tank fields and to refresh its list as the blocks arrive.

#include "core/CalibrationTable.h"
#include "core/RowTexts.h"
#include "gauge/LinkState.h"
#include "gauge/ReadTarget.h"
#include "gauge/link/ExchangeDriver.h"
#include "gauge/link/SerialGaugePort.h"
#include "gauge/ui/GaugeHost.h"

#include <QObject>
#include <optional>

class TReadForm;
class QWidget;

namespace gauge {

class ReadTableCommand final : public QObject, private ReadTarget {
    Q_OBJECT
public:
    // `table` is the table on show; `mainWindow` owns the messages raised while the dialog
    // is closed.
    ReadTableCommand(TReadForm& form, GaugeHost& host, LinkState& link, CalibrationTable& table,
                     int exchangePeriodMs, QWidget* mainWindow);

    // The row texts of the read follow these.
    void ReadTableExecute(int kPrecision, char decimalSeparator);
    bool IsRunning() const { return driver_.IsRunning(); }
    // The user's "Отмена" while the read runs: it stops at once, the rows read so far stay.
    void Cancel();
    // The exchange period set by the user (stops the timer, as a change of period does).
    void SetExchangePeriod(int milliseconds);
    int TimerInterval() const { return driver_.TimerInterval(); }

signals:
    void tableBegun();
    void headerRead(const QString& heightText, const QString& stepText,
                    const QString& fullVolumeText);
    void rowsAdded();
    void runningChanged(bool running);
    // A read of a table ended (also a cancelled or failed one).
    void readEnded(const gauge::GaugeOutcome& outcome);

private:
    // The dialog's "ОК": empties the table, opens the port and asks for the point count.
    void Start();
    void Finished();

    void TableBegun() override;
    void HeaderRead(const TankHeader& header) override;
    void RowsAdded(int first, int count) override;

    TReadForm& form_;
    GaugeHost& host_;
    LinkState& link_;
    CalibrationTable& table_;
    QWidget* mainWindow_;
    QWidget* messageOwner_;
    SerialGaugePort port_;
    ExchangeDriver driver_;
    int kPrecision_ = TableTextStyle::kDefaultKPrecision;
    char decimalSeparator_ = ',';
    bool running_ = false;
    // The read's closing message, kept while a read runs.
    std::optional<GaugeOutcome> record_;
    MessageKind lastKind_ = MessageKind::Information;
    void Say(QWidget* owner, MessageKind kind, const QString& text);
};

} // namespace gauge
