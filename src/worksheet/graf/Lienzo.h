#pragma once

#include "Colores.h"

#include <functional>
#include <QColor>
#include <QDate>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QStringList>
#include <QVector>

namespace kem {

// Roles of the chart colours (indices of JuegoColores).
enum ColorGraf : int
{
    kColFondo = 0,           // canvas background (screen)
    kColEncabezado = 1,      // header band; count rows of a text block
    kColArea = 2,            // plot area
    kColZonaControl = 3,     // band between the control limits of an average chart
    kColRellenoMarca = 4,    // marker fill
    kColFondoTexto = 5,      // chart text block
    kColMarco = 7,           // plot frame and ticks
    kColRotulos = 8,         // scale labels
    kColTextoEncabezado = 9, // header text; last rows of a text block
    kColTextoBloque = 10,    // text block text
    kColBordeMarca = 11,     // marker outline
    kColSerieAnova1 = 12,    // ANOVA series 1..3 are 12, 13, 14
    kColLimites = 13,        // control limit lines
    kColCentro = 14,         // centre lines
    kColOperador1 = 15,      // series of operators 1..3 are 15, 16, 17
};

// How the chart lands on the surface: on screen backgrounds are always drawn; on paper only
// when the slot asks for coloured backgrounds, and solid lines take the slot's width.
// Line widths: on screen one canvas unit; on paper a width unit is kAnchoUnidadPapelMm on the
// page, whatever the size of the slot (solid lines anchoLinea units, at least 1; others 1).
struct PapelGraf
{
    bool enPapel = false;
    bool fondos = false;
    int anchoLinea = 1;
};

inline constexpr double kAnchoUnidadPapelMm = 0.2;

// The chart font is sized in canvas units: points x 96 / 72, rounded (Arial 8 gives 11 units,
// the height it has on a 96 dpi screen when the canvas is shown at 640 x 480).
inline constexpr double kUnidadesPorPunto = 96.0 / 72.0;
QFont FuenteLienzo(const FuenteGrafica& fuente);

// What the header band of a chart shows.
struct EncabezadoDatos
{
    QString titulo;         // TituloGraf
    QString empresa;        // NombreEmpresa
    QString instrumento;    // the whole CInstr text: key padded to 15, blank, description, serial
    QString producto;       // Text1(4)
    QString caracteristica; // Text1(5)
    QString unidades;       // Text1(6)
    QDate fecha;
    QString numero; // Text1(0)
};

double EscalaLineal(double v, double vmin, double vmax, double p0, double p1);

// The texts of the scale labels: count + 1 values from vmin to vmax (vmax = vmin + 0.1 when
// they are equal), with 'decimales' decimals; none when count < 0.
QStringList TextosRotulos(double vmin, double vmax, int count, int decimales);

// The date of the header band, "d/mmm/yy" with the month of the language; empty for no date.
QString FechaGraf(const QDate& fecha);

// The largest 4:3 rectangle centred in 'area'.
QRectF AreaGrafica(const QRectF& area);

// The logical 640 x 480 chart canvas over any QPainter (widget, image, PDF, printer, SVG).
// x to the right, y downwards; drawing is clipped to the canvas. Texts are drawn with their top
// at y and never paint a background. Everything is anti-aliased.
class LienzoGraf
{
public:
    // Maps the 640 x 480 space onto 'destino' (device coordinates of p's device; any transform
    // the painter had is replaced until the canvas is destroyed) and applies the chart font.
    LienzoGraf(QPainter& p, const QRectF& destino, const JuegoColores& colores, const FuenteGrafica& fuente,
               const PapelGraf& papel = {});
    ~LienzoGraf();
    LienzoGraf(const LienzoGraf&) = delete;
    LienzoGraf& operator=(const LienzoGraf&) = delete;

    QPainter& pintor() { return p_; }
    QColor Color(int indice) const;
    const PapelGraf& papel() const { return papel_; }
    bool Fondos() const { return !papel_.enPapel || papel_.fondos; }

    void Limpia(); // whole canvas in colour 0 (screen only)

    // 0 solid, 2 dotted, 3 dash-dot (1 dash, 4 dash-dot-dot, 5 none, others solid); applies to
    // the lines of Linea and VGraf drawn next. Boxes, frames, ticks and markers are always solid.
    void EstiloLinea(int estilo);
    void Linea(double x1, double y1, double x2, double y2, const QColor& color);
    // Rectangle from (x1, y1) to (x2, y2): filled (when 'relleno' is valid and Fondos()) and
    // outlined (when 'borde' is valid).
    void Caja(double x1, double y1, double x2, double y2, const QColor& relleno, const QColor& borde);
    // Same, filled even on paper without backgrounds (bars of WBox).
    void CajaSiempre(double x1, double y1, double x2, double y2, const QColor& relleno, const QColor& borde);

    double AnchoTexto(const QString& t) const;
    double AltoTexto() const;
    void TextoIzq(double x, double y, const QString& t, const QColor& color);
    void TextoDer(double x, double y, const QString& t, const QColor& color);
    void TextoCentro(double x, double y, const QString& t, const QColor& color);

    // Frame from (xa - 8, ya - 9) to (xb + 8, yb + 9), filled with colour 2 and outlined in
    // colour 7, with nx ticks hanging from the top and rising from the bottom edge and ny ticks
    // pointing inwards from the left and right edges.
    void MarcoGraf(double xa, double ya, double xb, double yb, int nx, int ny);

    // Scale labels: eje 'V' right-aligned at x from y2 (vmin) up to y (vmax); 'H' centred from x
    // (vmin) to x2 (vmax) at height y; count + 1 labels with 'decimales' decimals.
    void RotulosEje(QChar eje, double vmin, double vmax, double x, double y, double x2, double y2, int count,
                    int decimales, const QColor& color);

    // The header band from (2, 1) to (637, 78).
    void EncabezadoGraf(const EncabezadoDatos& e);

    // One series: point i at (xa + (xb - xa) * Divide(x[i] - x0, x1 - x0),
    // ya + (yb - ya) * (1 - Divide(y[i] - y0, y1 - y0))), rounded to whole units (ties to even);
    // joined by lines in 'color' when 'une' (nothing for a single point); a marker of radius 2.6
    // (outline colour 11, fill colour 4, filled on paper too) at each point when 'marcas'.
    void VGraf(const QVector<double>& x, const QVector<double>& y, double xa, double ya, double xb, double yb,
               double x1, double x0, double y1, double y0, const QColor& color, bool une, bool marcas);

    // A marker of the given radius centred on (x, y): outline colour 11, fill colour 4.
    void Marca(double x, double y, double radio);

    // Range bar of readings y across the column xa..xb: for each reading a box from the level of
    // the previous one (the first for the first) to its own, filled with 'color', outlined black.
    void WBox(const QVector<double>& y, double xa, double ya, double xb, double yb, double y1, double y0,
              const QColor& color);

private:
    QPen pluma(const QColor& color, Qt::PenStyle estilo) const;

    QPainter& p_;
    JuegoColores colores_;
    PapelGraf papel_;
    Qt::PenStyle estilo_ = Qt::SolidLine;
    QFont fuente_;
    double unidadAncho_ = 1; // canvas units of one line width unit
};

// Draws a chart into a file: .png (1280 x 960), .pdf (one landscape page, A4 or Letter by the
// locale, the canvas centred) or .svg (640 x 480), by the extension, any case. The file is
// replaced atomically; only regular files are written: a FIFO, device or folder, or a symbolic link
// to one or to nothing, is refused (a link to a regular file has its target replaced). False with a
// message when it cannot be written or the extension is unknown.
bool GuardaGrafica(const QString& archivo, const JuegoColores& colores, const FuenteGrafica& fuente,
                   const std::function<void(LienzoGraf&)>& dibuja, QString* error);

} // namespace kem
