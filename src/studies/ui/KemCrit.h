#pragma once

#include <array>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kem {

struct EstadoGlobal;

// Editor of the acceptance criteria: four limits with their dispositions and the basis of the
// percentages. Modeless; reads KEMCRITE.VDK each time it is opened and rewrites it on "Aceptar".
class KemCrit : public QWidget
{
    Q_OBJECT
public:
    explicit KemCrit(EstadoGlobal& estado, QWidget* padre = nullptr);

    QRadioButton* opTol;
    QRadioButton* opVT;
    QLabel* Label1;
    QLabel* Label2;
    std::array<QLineEdit*, 4> txtPorc{};
    std::array<QLineEdit*, 4> txtDisp{};
    QPushButton* bAceptar;

    // Fills the controls from the criteria file; a missing file leaves the editor empty.
    void Form_Activate();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void bAceptar_Click();

    EstadoGlobal& estado_;
};

} // namespace kem
