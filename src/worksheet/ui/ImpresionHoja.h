#pragma once

#include "HojaImprimible.h"
#include "Lienzo.h"
#include "OpcionesImpresion.h"

#include <functional>
#include <QDialog>
#include <QPageLayout>

class QPainter;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace kem {

struct EstadoGlobal;

// What to print: 1 report (portrait), 2 chart, 3 both (landscape); 0 cancelled.
class KemSelTI : public QDialog
{
    Q_OBJECT
public:
    explicit KemSelTI(int recordado, QWidget* padre = nullptr);
    QRadioButton *Option1, *Option2, *Option3;
    QPushButton *bAceptar, *bCancelar;
    int Eleccion() const { return eleccion_; }

private:
    int eleccion_ = 0;
};

// The print flow of a worksheet: what to print (report, chart or both, among the choices its
// layout offers), the printer, the pages.
void ImprimeHojaEstudio(HojaImprimible& hoja);

// The pages of a choice (1 report, 2 chart, 3 both) of a worksheet drawn on a printer already set
// up (orientation, output), without any dialog. Every tab of the plan prints:
// 1: the tabs that are not chart surfaces, three to a portrait page, on as many pages as they need;
// 2: each chart surface in the next slot of the chart print options, a new page when they wrap;
// 3: a landscape page of the first three tabs and the first chart, then the tabs left, four to a
//    page, one in each quarter.
// False (nothing printed) when the painter cannot start on it. The print flow, the tests and
// kemcalc print through here.
bool ImprimePaginas(HojaImprimible& hoja, int eleccion, QPrinter& impresora);
// The program's printer: the page set-up of the chart print options ("Configurar") and the printer
// and paper last used; every print starts from it.
QPrinter& ImpresoraDelPrograma();
// Gives a new printer the program's printer and paper.
void ComoImpresoraDelPrograma(QPrinter& impresora);
// The next print starts from the printer and paper of this one.
void RecuerdaImpresora(const QPrinter& impresora);

// The orientation a choice needs.
QPageLayout::Orientation OrientacionDe(int eleccion);

// Draws a chart into the next slot of the chart print options on a page.
void ImprimeGraficaEn(QPainter& p, const QRectF& pagina, OpcionesImpresion& opciones,
                      const EstadoGlobal& estado, const std::function<void(LienzoGraf&)>& dibuja);

// Tests and screenshots print without dialogs: the choice and a PDF file.
struct DestinoImpresion
{
    int eleccion = 0; // 0: ask
    QString pdf;
};
void PonDestinoImpresion(DestinoImpresion d);

} // namespace kem
