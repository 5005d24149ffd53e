#pragma once

#include "ConsultaListado.h"
#include "PlantillaListado.h"

#include <functional>
#include <memory>
#include <QMap>
#include <QSizeF>
#include <QVariant>

class QPainter;
class QPagedPaintDevice;
class QIODevice;

namespace kem {

// What the viewer receives: the template, the selection formula, the sort fields and the formula values.
struct ParametrosInforme
{
    QString reporte; // template path
    QString formula;
    QVector<OrdenListado> orden;
    QMap<QString, QString> valores; // "{@TITU1}" -> text (without the quotes)
};

// The text of a formula value "..." (quotes removed, doubled quotes made single).
QString TextoDeValorFormula(const QString& valor);

// A listing laid out on pages of a size: a page is laid out when it is needed, from the state
// the page before it ended in, and only the rows of the page in hand are held.
class InformeListado
{
public:
    // Reads the template, builds the statement and reads the first rows; throws ErrorDatos.
    InformeListado(QSqlDatabase db, Listado listado, const ParametrosInforme& parametros);
    ~InformeListado();

    const PlantillaListado& plantilla() const { return plantilla_; }
    ConsultaListado& consulta() { return *consulta_; }
    const QString& formula() const { return formula_; }
    Listado listado() const { return listado_; }

    // The paper in millimetres (portrait size; the template's orientation is applied). Resets the pages.
    void PonPapel(const QSizeF& milimetros);
    QSizeF Pagina() const; // the page in millimetres, in the template's orientation
    int LineasPorPagina() const { return lineas_; }

    // True when page n (from 0) exists; lays out the pages before it when needed.
    bool ExistePagina(int n);
    // The number of pages, known once the last one has been laid out.
    int PaginasConocidas() const { return int(inicios_.size()); }
    bool FinConocido() const { return fin_ >= 0; }
    int TotalPaginas(); // lays out every page

    // Draws page n onto a painter whose target rectangle (device units) shows the whole page.
    void Dibuja(QPainter& p, const QRectF& destino, int n);

    // The text of a column of a row as the page shows it.
    QString Celda(int columna, const QVector<QVariant>& fila) const;
    // A template text with the formula values, the formula and the page number put in.
    QString Sustituye(const QString& texto, int pagina) const;

    // Where a page starts: the next row, the open group and the running counts.
    struct Estado
    {
        int fila = 0;
        QVariant grupo;
        bool enGrupo = false, piePendiente = false, finDatos = false, totalPendiente = false,
             terminado = false;
        int cuentaGrupo = 0, cuentaTotal = 0;
        QVector<double> sumasGrupo, sumasTotal;
    };

    // One line of a page.
    struct Linea
    {
        enum Tipo
        {
            Fila,
            Grupo,
            PieGrupo,
            Total
        } tipo;
        QVector<QVariant> valores; // Fila
        QVariant grupo;            // Grupo
        int cuenta = 0;            // PieGrupo, Total
        QVector<double> sumas;
    };

private:
    bool distribuye(const Estado& inicio, QVector<Linea>* lineas, Estado& fin);

    PlantillaListado plantilla_;
    Listado listado_;
    QString formula_;
    QMap<QString, QString> valores_;
    std::unique_ptr<ConsultaListado> consulta_;
    int columnaGrupo_ = -1;
    QSizeF papel_{210, 297};
    int lineas_ = 0;
    QVector<Estado> inicios_; // state at the start of each page laid out
    int fin_ = -1;
};

// Every page onto a paged device (printer, PDF writer) in the template's orientation and the
// device's paper. progreso(page) may stop it by returning false. False when the painter cannot
// start on the device.
bool ImprimeInforme(InformeListado& informe, QPagedPaintDevice& dispositivo,
                    const std::function<bool(int)>& progreso = {});

// The selected rows as CSV (RFC 4180, UTF-8, comma, CR LF): the headings, then one line per record.
// Dates as yyyy-mm-dd, numbers with "."; a value of a number field that is a number is written as it
// is (even when kept as text), anything else beginning with = + - @ gets a leading apostrophe so that
// a spreadsheet does not run it.
void ExportaCsv(InformeListado& informe, QIODevice& salida);
// The listing as an OpenDocument text: the titles, then one paragraph per record with tab stops.
bool ExportaOdt(InformeListado& informe, const QString& archivo);

} // namespace kem
