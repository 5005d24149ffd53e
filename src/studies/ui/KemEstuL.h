#pragma once

#include "HojaEstudio.h"
#include "MediasRangos.h"

class QComboBox;
class QLabel;

namespace kem {

// Worksheet of the average-and-range R&R method.
class KemEstuL : public HojaEstudio
{
    Q_OBJECT
public:
    KemEstuL(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

    QComboBox* Combo1;

    void Recalcular() override;
    const ResultadoMR& resultado() const { return resultado_; }

protected:
    void DimensionaTabla(int operadores, int intentos) override;
    void AjustaTabla(int operadores, int intentos) override;
    void CargaLecturas(const std::function<QVariant(const QString&)>& campo) override;
    CamposRegistro CamposGuardados() override;
    QPoint CeldaDePaso(const PasoLectura& paso) const override;
    bool DibujaGrafica(LienzoGraf& l) override;
    QColor ColorCelda(int fila, int col) const override;

private:
    void construyeLecturas();
    void construyeResultados();
    void ponColumnas();

    int operadores_ = 0, intentos_ = 0; // what the array is laid out for
    ResultadoMR resultado_;
};

} // namespace kem
