#pragma once

#include "DefinicionHoja.h"
#include "Lienzo.h"

#include <functional>
#include <QString>
#include <QVector>

class QWidget;

namespace kem {

struct EstadoGlobal;

// A tab of a worksheet's plan as printing sees it: its role, the page whose controls print and, for
// a chart surface, its drawing (false when there is nothing to draw).
struct PestanaImpresa
{
    RolPestana rol = RolPestana::Otra;
    QWidget* pagina = nullptr;
    std::function<bool(LienzoGraf&)> grafica; // empty: the tab prints its controls
};

// What printing needs of a worksheet; the frame implements it, the print code sees nothing else.
class HojaImprimible
{
public:
    virtual ~HojaImprimible() = default;

    // The run's state: company name, print options, the remembered choice, colours, chart font.
    virtual EstadoGlobal& EstadoImpresion() = 0;
    // The page values of the worksheet's form and its print layout (choices, title, boxes).
    virtual const PaginaHoja& PaginaImpresa() const = 0;
    virtual const DisenoImpresion& DisenoImpreso() const = 0;
    // Every tab of the plan, in order.
    virtual QVector<PestanaImpresa> PestanasImpresas() const = 0;
    // The tab shown; selecting one lays it out as on screen without running its handlers.
    virtual int PestanaActual() const = 0;
    virtual void SeleccionaPestana(int indice) = 0;
    // The document's name (the study number); empty when it has none yet.
    virtual QString NombreDocumento() const = 0;
    // The window: owner of the print dialogs, shown off screen while it prints if hidden.
    virtual QWidget* VentanaImpresion() = 0;
    // Runs the print under the worksheet's error guard.
    virtual void ProtegeImpresion(const std::function<void()>& f) = 0;
};

} // namespace kem
