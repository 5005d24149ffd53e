#pragma once

#include "CadenaConexion.h"

#include <optional>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kem {

struct EstadoGlobal;

// Connection settings: the local database file or a PostgreSQL server.
class FrmDirec : public QWidget
{
    Q_OBJECT
public:
    explicit FrmDirec(EstadoGlobal& estado, QWidget* padre = nullptr);

    QRadioButton *OpJet4, *OpSQL2000;
    QGroupBox *FrameJET4, *FrameSQL2000;
    QLineEdit *txtJET4, *txtSQLDSN, *txtSQLIC, *txtSQLUID, *txtSQLPWD;
    QPushButton* CmdRuta;
    QLabel* LBL[5];
    QCheckBox* chkPredet;
    QPushButton *bAceptar, *bProbar, *bCancelar;

    // Tries the connection; saves it when it works or the user keeps it anyway.
    void bAceptar_Click();
    // Tries the connection and says whether it works.
    void bProbar_Click();

private:
    // The connection the window describes; empty (after a message) when a folder is wrong.
    std::optional<ParametrosConexion> parametros(const QString& cabecera);
    // Empty when the connection opens, else why not.
    static QString prueba(const ParametrosConexion& p);
    void habilita();
    void CmdRuta_Click();
    EstadoGlobal& estado_;
};

} // namespace kem
