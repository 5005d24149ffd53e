#pragma once

#include "HojaEstudio.h"
#include "Rangos.h"

class QLabel;

namespace kem {

// Worksheet of the range (short) R&R method: up to 5 operators measure up to 10 parts once.
class KemEstuC : public HojaEstudio
{
    Q_OBJECT
public:
    KemEstuC(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

    void Recalcular() override;
    const ResultadoRangos& resultado() const { return resultado_; }

protected:
    void DimensionaTabla(int operadores, int intentos) override;
    void AjustaTabla(int operadores, int intentos) override;
    void CargaLecturas(const std::function<QVariant(const QString&)>& campo) override;
    CamposRegistro CamposGuardados() override;
    QPoint CeldaDePaso(const PasoLectura& paso) const override;
    bool DibujaGrafica(LienzoGraf& l) override;
    int Intentos() const override { return 1; }
    bool CeldaEditable(int fila, int col) const override;
    QColor ColorCelda(int fila, int col) const override;

private:
    void construyeResultados();
    void ponColumnas();

    int operadores_ = 0; // what the array is laid out for
    ResultadoRangos resultado_;
};

} // namespace kem
