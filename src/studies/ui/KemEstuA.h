#pragma once

#include "Anova.h"
#include "HojaEstudio.h"

class QLabel;

namespace kem {

// Worksheet of the ANOVA R&R method.
class KemEstuA : public HojaEstudio
{
    Q_OBJECT
public:
    KemEstuA(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

    QLabel* Label3[22] = {}; // captions of the two tables

    void Recalcular() override;
    const ResultadoAnova& resultado() const { return resultado_; }

protected:
    void DimensionaTabla(int operadores, int intentos) override;
    void AjustaTabla(int operadores, int intentos) override;
    void CargaLecturas(const std::function<QVariant(const QString&)>& campo) override;
    CamposRegistro CamposGuardados() override;
    QPoint CeldaDePaso(const PasoLectura& paso) const override;
    bool DibujaGrafica(LienzoGraf& l) override;

private:
    void construyeResultados();
    void ponColumnas();

    int operadores_ = 0, intentos_ = 0; // what the array is laid out for
    ResultadoAnova resultado_;
};

} // namespace kem
