#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kem {

struct EstadoGlobal;

// Edits the company name shown in the caption and on every print.
class FrmEmpresa : public QDialog
{
    Q_OBJECT
public:
    FrmEmpresa(EstadoGlobal& estado, QWidget* padre = nullptr);

    QLabel* Label1;
    QLineEdit* txtEmpresa;
    QPushButton *cmdAceptar, *cmdCancelar;

private:
    void cmdAceptar_Click();
    EstadoGlobal& estado_;
};

} // namespace kem
