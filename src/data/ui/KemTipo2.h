#pragma once

#include <optional>
#include <QVariantMap>

#include <QDialog>
#include <QSqlDatabase>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kem {

struct EstadoGlobal;

// Instrument type record: adds, changes or shows one record of TIPO in the mode of ModoHoja.
// In "Cambio" and "Consulta" it reads the record whose key is ClaveActual; a save sets
// ClaveActual to the saved key.
class KemTipo2 : public QDialog
{
    Q_OBJECT
public:
    // True once the record was saved.
    bool Guardado() const { return guardado_; }

    KemTipo2(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

    static constexpr int kCampos = 22;
    QLineEdit* Text1[kCampos]; // TIPO, DESCR, ATR01..ATR10, FUE01..FUE10
    QLabel* Label1[2];
    QTabWidget* SSTab1;
    QPushButton* bAceptar;
    QPushButton* bCancelar;

public Q_SLOTS:
    void bAceptar_Click();

private:
    void LeeRegistro();

    EstadoGlobal& estado_;
    QSqlDatabase db_;
    QString claveLeida_; // key of the record shown in "Cambio"
    bool guardado_ = false;
    std::optional<QVariantMap> cargado_; // that record as read, to tell another user's changes at save
};

} // namespace kem
