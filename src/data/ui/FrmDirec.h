#pragma once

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
    QPushButton* bAceptar;

    void bAceptar_Click();

private:
    void habilita();
    void CmdRuta_Click();
    EstadoGlobal& estado_;
};

} // namespace kem
