#pragma once
// The About box: the program's name, version and build stamp, the running system, the
// available memory, the program's picture and the rights notice. OK and Escape close it.

#include <QDialog>
#include <memory>

namespace Ui {
class TAboutBox;
}

class TAboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    // The system description (L1) and the free-memory line (L2), set before each showing.
    void SetSystemLines(const QString& systemDescription, const QString& freeMemory);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();

    std::unique_ptr<Ui::TAboutBox> ui_;
};
