#pragma once

#include <optional>
#include <QVariantMap>

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;

namespace kem {

struct EstadoGlobal;

// Instrument record: adds, changes or shows one record of INST in the mode of ModoHoja.
// In "Cambio" and "Consulta" it reads the record with the key ClaveActual; a save sets ClaveActual.
class KemInst2 : public QDialog
{
    Q_OBJECT
public:
    // True once the record was saved.
    bool Guardado() const { return guardado_; }

    KemInst2(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

    // Text1(i); Text1(16), the remarks, is the multi-line Text1Obser (Text1[16] stays null).
    QLineEdit* Text1[22] = {};
    QPlainTextEdit* Text1Obser;
    QPlainTextEdit* Text4[4] = {}; // documents 1..3
    QComboBox* cboTipo;
    QDateEdit *dtpUCal, *dtpUKem;
    QScrollBar* VScroll0;
    QPushButton* cmdCnx;
    QPushButton* CmdRuta[4] = {};
    QPushButton* Cmd4[4] = {};
    QPushButton *bAceptar, *bCancelar;
    QTabWidget* SSTab1;
    QLabel* Label1[25] = {};

    void bAceptar_Click();
    void cmdCnx_Click();
    void CmdRuta_Click(int n);
    void Cmd4_Click(int n);
    void TraeTipoDescr();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construye();
    void carga();
    void recarga(const QString& clave); // the record of a key, loaded again over what is shown
    bool llenaTipos();                  // false when the connection is gone
    void bloquea();
    void pierdeFoco(QObject* objeto);
    void proximaCal();
    void proximoKem();
    void VScroll0_Change(int valor);

    EstadoGlobal& estado_;
    QSqlDatabase db_;
    bool consulta_ = false;
    QString claveOriginal_;
    bool guardado_ = false;
    std::optional<QVariantMap> cargado_; // the record as loaded, to tell another user's changes at save
    QDate ucalFija_, ukemFija_;
};

} // namespace kem
