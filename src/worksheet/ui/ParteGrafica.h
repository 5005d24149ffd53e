#pragma once

#include "Lienzo.h"
#include "ParteHoja.h"
#include "PiezasHoja.h"

#include <functional>
#include <QObject>
#include <QString>
#include <QVector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace kem {

class CuadroGrafica;

// A chart surface of a worksheet on its tab page: the chart list when there are several, the
// controls the charts read (the frame puts them in ControlesGrafica()), the font and colour buttons
// and the surface. It draws the chosen chart (the default while none is chosen) from what the
// frame gives it.
class ParteGrafica : public QObject, public ParteHoja
{
    Q_OBJECT
public:
    // sufijo names its controls: "" gives G1, Combo1, BFuente, BColor, lblColores.
    ParteGrafica(QVector<GraficaEstudio> graficas, int porOmision, const QString& sufijo, int pestana,
                 QWidget* pagina, std::function<DatosGrafica()> datos);

    QComboBox* Combo1 = nullptr; // chart choice, when there are several
    QPushButton *BFuente, *BColor;
    QLabel* lblColores;
    CuadroGrafica* G1;

    QHBoxLayout* ControlesGrafica() const { return controles_; }

    // What it shows is drawn from the other parts: it stores nothing of its own.
    int Pestana() const override { return pestana_; }
    void Nueva(const CuentasHoja&) override {}
    void Carga(const LeeCampo&, const CuentasHoja&) override {}
    CamposRegistro Campos(const CuentasHoja&) const override { return {}; }
    void Bloquea() override {}
    void Entrada(EntradaHoja&) const override {}
    std::function<bool(LienzoGraf&)> Dibujo() const override
    {
        return [this](LienzoGraf& l) { return Dibuja(l); };
    }

    // Draws the chart chosen (false when there is nothing to draw).
    bool Dibuja(LienzoGraf& l) const;
    // Draws it again on the surface; a colour set that could not be read is said beside the list.
    void Redibuja(const JuegoColores& colores, const FuenteGrafica& fuente, const QString& avisoColores);

Q_SIGNALS:
    void graficaElegida();
    void fuentePedida();
    void colorPedido();

private:
    QVector<GraficaEstudio> graficas_;
    int porOmision_;
    int pestana_;
    std::function<DatosGrafica()> datos_;
    QHBoxLayout* controles_;
};

} // namespace kem
