#pragma once

#include "Instrumentos.h"

#include <functional>
#include <optional>
#include <QMap>
#include <QString>
#include <QVector>

namespace kem {

// Where a header field stands: the number beside the date, the identification column on the left,
// the counts column on the right, or the remarks under both. A field of another tab may be placed by
// the worksheet's window itself (Propio): the frame makes its box and leaves its layout alone.
enum class LugarCampo
{
    Numero,
    Izquierda,
    Derecha,
    Notas,
    Propio
};

// A field of a worksheet: its index (unique in the worksheet; the header's are those of Text1), its
// label entry, longest input, default in "Alta", the column it is stored in (none: not stored, as a
// chart's control), where it stands and whether the user may change it.
struct CampoCabecera
{
    int indice;
    int entrada; // language entry of the label in the worksheet's section
    int largo;
    QString omision;
    QString campo;
    LugarCampo lugar = LugarCampo::Izquierda;
    bool bloqueado = false;
    // The tab it stands on (index in the plan); -1: the header tab. On any other tab the fields
    // are a form of labels and boxes, in order; on a chart tab they are the chart's controls.
    int pestana = -1;
    // Object name of its box ("Text4_3"); empty: "Text1_" and its index.
    QString control;
    bool nuloSiVacio = false;   // a blank box is stored null
    bool omisionSiNulo = false; // a stored null loads the default
};

// A count field with its limits and spin bar (0, 0: clamped elsewhere). 'nombre' names the count
// in messages of the command-line evaluator.
struct CuentaCabecera
{
    int indice;
    int minimo, maximo;
    int barraMin, barraMax;
    QString nombre;
};

// A header field results are divided by (tolerance, process variation, n sigma): only a number
// above 0 is taken. 'nombre' names it in messages of the command-line evaluator.
struct DivisorCabecera
{
    int indice;
    QString nombre;
};

// What a tab of a worksheet is for; the frame finds its pages by role.
enum class RolPestana
{
    Cabecera,
    Lecturas,
    Resultados,
    Graficas,
    Histograma,
    Otra
};

struct PestanaHoja
{
    RolPestana rol;
    int entrada; // caption, language entry in the worksheet's section
    // A results, charts or histogram tab that stays enabled before the first computation.
    bool siempreActiva = false;
    bool impresa = true; // printed with the report or the charts
};

// How the tabs of a worksheet sit on a printed page, in twips of its form: the tab area, the
// margins, and the factors of the grid's rows and columns in portrait and landscape.
struct PaginaHoja
{
    int ancho = 12600, alto = 6900;
    int margenIzq = 660, margenSup = 390;
    double filaVertical = 1.02, filaHorizontal = 1.4;
    double columnaVertical = 0.95, columnaHorizontal = 1;
};

// What a worksheet prints: the choices it offers (1 report in portrait, 2 chart, 3 both in
// landscape; offering one, it prints that one without asking), the title under the company name
// (a language entry, or a text made of several) and whether the portrait report boxes every tab.
struct DisenoImpresion
{
    QVector<int> elecciones = {1, 2, 3};
    int seccionTitulo = 9, entradaTitulo = 49;
    QString titulo; // empty: the language entry
    bool cajasVertical = false;
    // Landscape: every tab that prints its controls in the quarters, each chart on a page of its own
    // after them.
    bool graficasAparte = false;
    // Portrait: the tabs printed from this position on (counting those that print their controls) go
    // two to a row, side by side; -1: one tab to a row.
    int pareadasDesde = -1;

    bool Ofrece(int eleccion) const { return elecciones.contains(eleccion); }
};

// What differs between the worksheets that share the frame: the table policy, names, fields, tabs,
// page values and options.
struct DefinicionHoja
{
    QString nombre; // form name, used in the error boxes
    // The table a study is stored in: its key, date and instrument columns, and the method column
    // with this worksheet's code (empty column: the table holds one method and has none).
    QString tabla;
    QString campoClave;
    QString campoFecha;
    QString campoInstr;
    QString campoMetodo;
    QString metodo;
    // What a stored reading column holds, for messages ("(operator A, trial 2, part 3)"); empty
    // for a column it does not know.
    std::function<QString(const QString& campo)> nombreCampo;
    int seccion = 9; // language section of the captions
    int entradaTitulo = 20;
    int entradaMetodo = 33; // the method name over the header; -1: none
    QVector<PestanaHoja> pestanas = {{RolPestana::Cabecera, 21},
                                     {RolPestana::Lecturas, 22},
                                     {RolPestana::Resultados, 23},
                                     {RolPestana::Graficas, 24}};
    int entradaFecha = 2, entradaInstr = 3, entradaCaptura = 25;
    QVector<CampoCabecera> cabecera;
    QVector<CuentaCabecera> cuentas;
    QVector<DivisorCabecera> divisores;
    int indiceOperadores = 14, indicePartes = 15, indiceIntentos = 16, indiceDecimales = 18;
    bool ordenAleatorio = true; // steps through a random reading order
    bool ordenPorParte = false; // in order: every trial of a part before the next part (standard by standard)
    // What a save writes into the instrument; none: the instrument is only named.
    std::optional<PoliticaInstrumento> instrumento;
    // The lookup shows the instrument's assignee and location in this label (Label1 index); -1: none.
    int indiceUbicacion = -1, entradaUbicacion = 0;
    int juegoColor = 2;
    PaginaHoja pagina;
    DisenoImpresion impresion;

    const CampoCabecera* Campo(int indice) const;
    const CuentaCabecera* Cuenta(int indice) const;
    const DivisorCabecera* Divisor(int indice) const;
    // The divisor fields whose text ('texto' by Text1 index) is not a number above 0, in order.
    QVector<DivisorCabecera> DivisoresNoPositivos(const QMap<int, QString>& texto) const;
    int IndicePestana(RolPestana rol) const; // -1 when the worksheet has no such tab
};

} // namespace kem
