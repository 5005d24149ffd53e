#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kem {

struct EstadoGlobal;
class CanalMensajes;

// The password prompt: sets the access level or, on Cancel, asks the program to end.
class FrmContra : public QDialog
{
    Q_OBJECT
public:
    enum Resultado
    {
        Cancelado = QDialog::Rejected,
        Aceptado = QDialog::Accepted,
        FaltaArchivo = 2 // a password file is missing or damaged
    };

    FrmContra(EstadoGlobal& estado, CanalMensajes& canal, QWidget* padre = nullptr);

    QLabel* Label1;
    QLineEdit* txtContra;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

private:
    void cmdAceptar_Click();

    EstadoGlobal& estado_;
    CanalMensajes& canal_;
};

} // namespace kem
