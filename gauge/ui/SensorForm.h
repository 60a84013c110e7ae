#pragma once
// The write dialog: gauge type, address and serial line on page "Запись", what will be sent
// on page "Сведения". "ОК" asks for the exchange to start, then closes the dialog; the
// dialog keeps the user's choices between uses.

#include "gauge/AccessLevelFrames.h"
#include "gauge/GaugeType.h"
#include "gauge/link/GaugePort.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TSensorForm;
}
namespace gauge {
struct WritePreparation;
}
class QComboBox;

class TSensorForm final : public QDialog {
    Q_OBJECT
public:
    explicit TSensorForm(QWidget* parent = nullptr);
    ~TSensorForm() override;

    // The gauge types (control TypeCombo).
    QComboBox* GaugeTypeList() const;
    // The serial ports the system reports; the first one is chosen. Any other device path
    // can be typed into the list.
    void SetPorts(const QStringList& ports);
    // Fills page "Сведения" with what the frames will carry and makes page "Запись" active.
    void ShowInformation(const gauge::WritePreparation& prepared);

    // The line as its lists show it (port, baud rate, stop bits), and choosing one again: a
    // port the list lacks is typed in, a baud rate or stop bits it lacks leave the choice.
    struct LineTexts {
        QString port;
        QString baud;
        QString stopBits;
    };
    LineTexts ChosenLineTexts() const;
    void ChooseLine(const LineTexts& line);

    gauge::GaugeType ChosenType() const;
    std::uint8_t ChosenAddress() const;
    gauge::PortSettings ChosenPort() const;
    // "Проверить после записи" is ticked and the gauge type can be read back.
    bool VerifyRequested() const;

    // Dresses the dialog for setting an access level of an "ОРИН" gauge: the code field in
    // place of the type list (masked, open to edits for the administrator only), no
    // information page, the level in the caption.
    void DressForAccessLevel(gauge::AccessLevel level, const QString& codeText);
    // The table-write dialog again.
    void RestoreFromAccessLevel();
    QString EnteredAccessCode() const;

    // The addresses of the chosen gauge type, and the read-back check for "ОРИН" only.
    void UpdateForChosenType();
    // "ОК": asks for the exchange to start, then closes the dialog.
    void StartAndClose();
    // The access code shown as typed or masked, as "Показать" is ticked.
    void ShowOrMaskAccessCode();

signals:
    // "ОК" was pressed; the exchange starts while the dialog is still on show.
    void startRequested();

private:
    std::unique_ptr<Ui::TSensorForm> ui_;
    QString savedCaption_;
    QString savedTypeLabel_;
};
