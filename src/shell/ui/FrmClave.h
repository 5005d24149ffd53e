#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kem {

class CanalMensajes;

// Changes the read or the write password.
class FrmClave : public QDialog
{
    Q_OBJECT
public:
    FrmClave(CanalMensajes& canal, QWidget* padre = nullptr);

    // Set by the menu before the window is shown.
    QString Archivo;
    int Algor = 1;

    // Reads the current password; false (the window must not open) when its file is missing.
    bool Prepara();

    QLabel *Label1, *Label2, *Label3;
    QLineEdit *txtAnterior, *txtNueva, *txtConfirm;
    QPushButton *cmdAceptar, *cmdCancelar;

private:
    void cmdAceptar_Click();

    CanalMensajes& canal_;
    QString actual_;
};

} // namespace kem
