#pragma once

#include "ConsultaLista.h"
#include "Listas.h"

#include <memory>
#include <QSqlDatabase>
#include <QWidget>

class QLabel;
class QPushButton;

namespace kem {

struct EstadoGlobal;
class ConsultaLista;
class RejillaLista;

// A browser list of one table: filter, sort, colour, delete, and open the record window or
// worksheet of the selected record.
class ListaKem : public QWidget
{
    Q_OBJECT
public:
    // False from Abre when the database cannot be reached (the window then closes).
    ListaKem(EstadoGlobal& estado, const QString& nombre, QWidget* padre = nullptr);
    bool Abre();

    RejillaLista* G2;
    QPushButton *BAgregar, *BCambiar, *BEliminar, *bConsultar, *BOrdenar;
    QLabel* lblDataCount;
    QLabel* lblGuardado;

    const DefinicionLista& definicion() const { return def_; }
    QString TextoCuenta() const;
    // For tests: the date the due dates are compared with.
    void PonHoy(const QDate& hoy) { hoy_ = hoy; }

    void BAgregar_Click();
    void BCambiar_Click() { abreRegistro(QStringLiteral("Cambio")); }
    void bConsultar_Click() { abreRegistro(QStringLiteral("Consulta")); }
    void BEliminar_Click();
    void BOrdenar_Click();
    void G2_FilterChange();
    void Activa(); // selects ClaveActual again, as on activation

protected:
    void changeEvent(QEvent* e) override;

private:
    void abreRegistro(const QString& modo);
    bool abreVentana(); // the record window or worksheet of this list; false when none exists yet
    void refresca(const Filtro& filtro, const QVector<OrdenLista>& orden);
    void ponCuenta();
    QColor colorCelda(int columna, const QVector<QVariant>& fila) const;

    EstadoGlobal& estado_;
    DefinicionLista def_;
    QSqlDatabase db_;
    std::shared_ptr<ConsultaLista> consulta_;
    bool descendente_ = false;
    double limite1_ = 0, limite2_ = 0;
    bool hayCriterios_ = false;
    QDate hoy_ = QDate::currentDate();
    int columnaMetodo_ = -1;
};

} // namespace kem
