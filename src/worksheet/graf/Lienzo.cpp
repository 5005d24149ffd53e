/*
 * Draws the worksheet charts on a fixed 640 x 480 canvas and saves them as PNG, PDF or SVG.
 * LienzoGraf wraps a QPainter for its whole lifetime. Its constructor saves the painter's state
 * and maps the canvas onto a target rectangle, and its destructor restores that state. Its drawing
 * methods (boxes, lines, text, axis labels, the header, series and markers) work in canvas units
 * and take their colours by index from a JuegoColores. GuardaGrafica opens a QSaveFile, makes a
 * painting device for the file type, hands a LienzoGraf to the caller's drawing function, and
 * commits the file only when both painting and writing succeed.
 */
#include "Lienzo.h"

#include "Estadistica.h"
#include "Formatos.h"
#include "Rutas.h"

#include <algorithm>
#include <cmath>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace kem {

namespace {

// Size of the canvas in its own units; every drawing coordinate in this file refers to it.
constexpr double kAncho = 640;
constexpr double kAlto = 480;
// Radius in canvas units of the markers VGraf draws on its points.
constexpr double kRadioMarca = 2.6;

// Positions of the canvas are whole units, ties to even.
double Entero(double v)
{
    return std::nearbyint(v);
}

} // namespace

double EscalaLineal(double v, double vmin, double vmax, double p0, double p1)
{
    // Maps v linearly from [vmin, vmax] to [p0, p1]. For example, v = 5 in 0..10 onto 100..200
    // gives 150.
    return p0 + (p1 - p0) * Divide(v - vmin, vmax - vmin);
}

QStringList TextosRotulos(double vmin, double vmax, int count, int decimales)
{
    QStringList textos;
    if (count < 0)
        return textos;
    // Equal ends are widened by 0.1 so the labels still step through different values.
    if (vmin == vmax)
        vmax = vmin + 0.1;
    const QString patron =
        decimales <= 0 ? QStringLiteral("#######0") : QStringLiteral("#####0.000000").mid(decimales - 1, 8);
    for (int i = 0; i <= count; ++i) {
        // Label i sits at fraction i / count of the range, so count intervals give count + 1
        // labels.
        const double v = vmin + Divide(i, count) * (vmax - vmin);
        textos.append(patron.isEmpty() ? QString::number(v, 'g', 15) : FormatoNumero(v, patron));
    }
    return textos;
}

QString FechaGraf(const QDate& fecha)
{
    if (!fecha.isValid())
        return {};
    // FormatoFecha gives d/mmm/yyyy with the month of the language.
    const QString mes = FormatoFecha(fecha).section(u'/', 1, 1);
    // Takes the last two digits of the year; adding 100 before the second modulo keeps negative
    // years in 0..99, and rightJustified pads a single digit with a leading 0.
    const int anio = ((fecha.year() % 100) + 100) % 100;
    return QString::number(fecha.day()) + u'/' + mes + u'/' + QString::number(anio).rightJustified(2, u'0');
}

QRectF AreaGrafica(const QRectF& area)
{
    double w = area.width();
    double h = area.height();
    // Fits the largest 4:3 rectangle and centres it. For a 1000 x 600 area, 3000 > 2400, so w
    // becomes 800 and the result starts 100 to the right.
    if (w * 3 > h * 4)
        w = h * 4 / 3;
    else
        h = w * 3 / 4;
    return {area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h};
}

QFont FuenteLienzo(const FuenteGrafica& fuente)
{
    QFont f(fuente.nombre.trimmed());
    // The pixel size is the point size times kUnidadesPorPunto, rounded and never below 1.
    f.setPixelSize(std::max(1, int(std::lround(fuente.tamano * kUnidadesPorPunto))));
    f.setBold(fuente.negrita);
    f.setItalic(fuente.cursiva);
    // Unhinted metrics scale linearly, so widths measured on the canvas hold at any size.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

LienzoGraf::LienzoGraf(QPainter& p, const QRectF& destino, const JuegoColores& colores,
                       const FuenteGrafica& fuente, const PapelGraf& papel)
    : p_(p), colores_(colores), papel_(papel), fuente_(FuenteLienzo(fuente))
{
    p_.save();
    p_.resetTransform();
    // Canvas point (x, y) is the centre of the unit cell [x, x + 1] x [y, y + 1], so lines of
    // one unit on whole positions cover whole pixels when the canvas is shown at its own size.
    QTransform t;
    t.translate(destino.x(), destino.y());
    // Stretches the 640 x 480 canvas to the target rectangle. The extra half-unit shift is applied
    // inside that scale, so it is half a canvas unit, not half a device pixel.
    t.scale(destino.width() / kAncho, destino.height() / kAlto);
    t.translate(0.5, 0.5);
    p_.setWorldTransform(t);
    // The clip is in canvas coordinates after the half-unit shift, so it covers exactly the target
    // rectangle.
    p_.setClipRect(QRectF(-0.5, -0.5, kAncho, kAlto));
    p_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p_.setBackgroundMode(Qt::TransparentMode);
    p_.setBrush(Qt::NoBrush);
    p_.setFont(fuente_);

    if (papel_.enPapel) {
        // A width unit is a fixed length on the page, whatever the slot's size.
        const QPaintDevice* d = p_.device();
        // Falls back to 96 dpi when the device gives no usable logical dpi.
        const double dpi = d && d->logicalDpiX() > 0 ? d->logicalDpiX() : 96.0;
        const double puntosPorUnidad = std::abs(destino.width()) / kAncho;
        if (puntosPorUnidad > 0)
            unidadAncho_ = kAnchoUnidadPapelMm / 25.4 * dpi / puntosPorUnidad;
    }
}

LienzoGraf::~LienzoGraf()
{
    // Undoes the save in the constructor, so the painter is left as it was given; the canvas must
    // be destroyed before the painter ends.
    p_.restore();
}

QColor LienzoGraf::Color(int indice) const
{
    if (indice < 0 || indice >= int(colores_.size()))
        return QColor(Qt::black);
    // Indices outside the palette give black, and the alpha byte is forced to opaque whatever the
    // stored value holds.
    return QColor::fromRgb(QRgb(0xff000000u | colores_[size_t(indice)]));
}

void LienzoGraf::Limpia()
{
    // On paper the background is not painted, so the page shows through.
    if (!papel_.enPapel)
        p_.fillRect(QRectF(-0.5, -0.5, kAncho, kAlto), Color(kColFondo));
}

void LienzoGraf::EstiloLinea(int estilo)
{
    // 0 and any unknown value give a solid line; 5 gives no pen, so Linea and joined series draw
    // nothing visible.
    switch (estilo) {
    case 1:
        estilo_ = Qt::DashLine;
        break;
    case 2:
        estilo_ = Qt::DotLine;
        break;
    case 3:
        estilo_ = Qt::DashDotLine;
        break;
    case 4:
        estilo_ = Qt::DashDotDotLine;
        break;
    case 5:
        estilo_ = Qt::NoPen;
        break;
    default:
        estilo_ = Qt::SolidLine;
        break;
    }
}

QPen LienzoGraf::pluma(const QColor& color, Qt::PenStyle estilo) const
{
    const bool solida = estilo == Qt::SolidLine;
    // Only solid lines on paper take papel_.anchoLinea units (at least 1); dashed and dotted lines
    // stay one unit wide.
    const int unidades = papel_.enPapel && solida ? std::max(1, papel_.anchoLinea) : 1;
    QPen pen(color, unidades * unidadAncho_, estilo, solida ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

void LienzoGraf::Linea(double x1, double y1, double x2, double y2, const QColor& color)
{
    p_.setPen(pluma(color, estilo_));
    p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void LienzoGraf::Caja(double x1, double y1, double x2, double y2, const QColor& relleno, const QColor& borde)
{
    // When Fondos() is false an invalid colour is passed, so CajaSiempre skips the fill and draws
    // only the border.
    CajaSiempre(x1, y1, x2, y2, Fondos() ? relleno : QColor(), borde);
}

void LienzoGraf::CajaSiempre(double x1, double y1, double x2, double y2, const QColor& relleno,
                             const QColor& borde)
{
    const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (relleno.isValid())
        p_.fillRect(r.adjusted(-0.5, -0.5, 0.5, 0.5), relleno); // the edge cells included
    if (borde.isValid()) {
        p_.setPen(pluma(borde, Qt::SolidLine));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(r);
    }
}

double LienzoGraf::AnchoTexto(const QString& t) const
{
    return QFontMetricsF(fuente_).horizontalAdvance(t);
}

double LienzoGraf::AltoTexto() const
{
    return QFontMetricsF(fuente_).height();
}

void LienzoGraf::TextoIzq(double x, double y, const QString& t, const QColor& color)
{
    if (t.isEmpty())
        return;
    p_.setPen(QPen(color));
    p_.setFont(fuente_);
    // y is the top of the text; adding the ascent moves it to the baseline drawText expects.
    p_.drawText(QPointF(x, y + QFontMetricsF(fuente_).ascent()), t);
}

void LienzoGraf::TextoDer(double x, double y, const QString& t, const QColor& color)
{
    // Right alignment shifts the start left by the measured width. This holds on any device
    // because the font is unhinted.
    TextoIzq(x - AnchoTexto(t), y, t, color);
}

void LienzoGraf::TextoCentro(double x, double y, const QString& t, const QColor& color)
{
    TextoIzq(x - AnchoTexto(t) / 2, y, t, color);
}

void LienzoGraf::MarcoGraf(double xa, double ya, double xb, double yb, int nx, int ny)
{
    // The frame extends 8 units beyond the plot horizontally and 9 vertically.
    const double izq = xa - 8, arr = ya - 9, der = xb + 8, aba = yb + 9;
    Caja(izq, arr, der, aba, Color(kColArea), Color(kColMarco));
    p_.setPen(pluma(Color(kColMarco), Qt::SolidLine));
    for (int k = 1; k <= nx; ++k) {
        // k = 1 puts the tick at xb and k = nx at xa. Ticks are 5 units long at the top and bottom
        // and 4 units on the sides.
        const double x = xa + Divide(nx - k, nx - 1) * (xb - xa);
        p_.drawLine(QPointF(x, arr), QPointF(x, arr + 5));
        p_.drawLine(QPointF(x, aba), QPointF(x, aba - 5));
    }
    for (int k = 1; k <= ny; ++k) {
        const double y = ya + Divide(ny - k, ny - 1) * (yb - ya);
        p_.drawLine(QPointF(izq, y), QPointF(izq + 4, y));
        p_.drawLine(QPointF(der, y), QPointF(der - 4, y));
    }
}

void LienzoGraf::RotulosEje(QChar eje, double vmin, double vmax, double x, double y, double x2, double y2,
                            int count, int decimales, const QColor& color)
{
    // Only V and H are recognised; any other letter draws nothing.
    if (eje != u'V' && eje != u'H')
        return;
    const QStringList textos = TextosRotulos(vmin, vmax, count, decimales);
    for (int i = 0; i < textos.size(); ++i) {
        const double parte = Divide(i, count);
        if (eje == u'V')
            TextoDer(x, y2 - parte * (y2 - y), textos.at(i), color);
        else
            TextoCentro(x + parte * (x2 - x), y, textos.at(i), color);
    }
}

void LienzoGraf::EncabezadoGraf(const EncabezadoDatos& e)
{
    // The header box spans the top of the canvas, from y 1 to 78, with a black border.
    Caja(2, 1, 637, 78, Color(kColEncabezado), QColor(Qt::black));
    const QColor c = Color(kColTextoEncabezado);
    TextoIzq(7, 4, e.titulo, c);
    TextoDer(632, 4, e.empresa, c);
    // The instrument text is split: characters from position 16 on go on the second line, and the
    // first 15 go after the number at the bottom right.
    TextoIzq(12, 23, e.instrumento.mid(16), c);
    TextoIzq(12, 40, e.producto, c);
    TextoIzq(12, 57, e.caracteristica + QStringLiteral(" (") + e.unidades + QStringLiteral(")"), c);
    TextoDer(627, 23, FechaGraf(e.fecha), c);
    TextoDer(627, 57, e.numero + u'/' + e.instrumento.left(15), c);
}

void LienzoGraf::Marca(double x, double y, double radio)
{
    p_.setPen(pluma(Color(kColBordeMarca), Qt::SolidLine));
    p_.setBrush(Color(kColRellenoMarca));
    p_.drawEllipse(QPointF(x, y), radio, radio);
    p_.setBrush(Qt::NoBrush);
}

void LienzoGraf::VGraf(const QVector<double>& x, const QVector<double>& y, double xa, double ya, double xb,
                       double yb, double x1, double x0, double y1, double y0, const QColor& color, bool une,
                       bool marcas)
{
    // Only pairs present in both vectors are drawn; extra values in the longer vector are ignored.
    const qsizetype n = std::min(x.size(), y.size());
    QVector<QPointF> puntos;
    puntos.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        puntos.append({Entero(xa + (xb - xa) * Divide(x[i] - x0, x1 - x0)),
                       Entero(ya + (yb - ya) * (1 - Divide(y[i] - y0, y1 - y0)))});
    if (une && n > 1) {
        QPen pen = pluma(color, estilo_);
        // Round joins keep sharp turns of the polyline from growing long miter spikes.
        pen.setJoinStyle(Qt::RoundJoin);
        p_.setPen(pen);
        p_.setBrush(Qt::NoBrush);
        p_.drawPolyline(puntos.constData(), int(n));
    }
    if (marcas) {
        p_.setPen(pluma(Color(kColBordeMarca), Qt::SolidLine));
        p_.setBrush(Color(kColRellenoMarca));
        for (const QPointF& q : puntos)
            p_.drawEllipse(q, kRadioMarca, kRadioMarca);
        p_.setBrush(Qt::NoBrush);
    }
}

void LienzoGraf::WBox(const QVector<double>& y, double xa, double ya, double xb, double yb, double y1,
                      double y0, const QColor& color)
{
    auto nivel = [&](double v) { return Entero(ya + (yb - ya) * (1 - Divide(v - y0, y1 - y0))); };
    for (qsizetype i = 0; i < y.size(); ++i) {
        // Each box spans from the level of the previous value to the level of this one. The first
        // box uses y[0] for both ends and so is flat.
        const double anterior = nivel(y[i == 0 ? 0 : i - 1]);
        CajaSiempre(xa, anterior, xb, nivel(y[i]), color, QColor(Qt::black));
    }
}

bool GuardaGrafica(const QString& archivo, const JuegoColores& colores, const FuenteGrafica& fuente,
                   const std::function<void(LienzoGraf&)>& dibuja, QString* error)
{
    auto falla = [error](const QString& texto) {
        if (error)
            *error = texto;
        return false;
    };
    const QString tipo = QFileInfo(archivo).suffix().toLower();
    // The extension is compared in lower case, so CHART.PNG is accepted.
    if (tipo != u"png" && tipo != u"pdf" && tipo != u"svg")
        return falla(QStringLiteral("Unknown chart file type (png, pdf, svg): ") + archivo);

    // Only regular files are written; a link to a regular file has its target replaced, the link stays.
    QString destino;
    QString noRegular;
    if (!DestinoArchivoRegular(archivo, QStringLiteral("charts"), &destino, &noRegular))
        return falla(noRegular);

    // QSaveFile writes to a temporary file, and an existing file is replaced only on commit.
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly))
        return falla(ErrorAccesoArchivo(archivo, f.errorString()));

    auto pinta = [&](QPaintDevice& d, const QRectF& destino) {
        QPainter p;
        if (!p.begin(&d))
            return false;
        {
            // The inner scope destroys the canvas, restoring the painter's state, before end() is
            // called.
            LienzoGraf l(p, destino, colores, fuente);
            if (dibuja)
                dibuja(l);
        }
        return p.end();
    };

    bool ok = false;
    if (tipo == u"png") {
        // PNG output is twice the canvas size on a white ground, so one canvas unit is two pixels.
        QImage imagen(1280, 960, QImage::Format_RGB32);
        imagen.fill(Qt::white);
        ok = pinta(imagen, QRectF(0, 0, 1280, 960)) && imagen.save(&f, "PNG");
    } else if (tipo == u"pdf") {
        QPdfWriter pdf(&f);
        // Letter paper is used for US imperial locales and A4 otherwise, in landscape with 10 mm
        // margins; the chart is fitted as 4:3 inside the printable area.
        const bool carta = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
        pdf.setPageLayout(QPageLayout(QPageSize(carta ? QPageSize::Letter : QPageSize::A4),
                                      QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        pdf.setCreator(QStringLiteral("Kem2018"));
        pdf.setTitle(QFileInfo(archivo).completeBaseName());
        const QRect util = pdf.pageLayout().paintRectPixels(pdf.resolution());
        ok = pinta(pdf, AreaGrafica(QRectF(0, 0, util.width(), util.height())));
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&f);
        // The SVG size and view box equal the canvas, so one canvas unit is one SVG unit.
        svg.setSize(QSize(640, 480));
        svg.setViewBox(QRectF(0, 0, 640, 480));
        svg.setResolution(96);
        svg.setTitle(QFileInfo(archivo).completeBaseName());
        ok = pinta(svg, QRectF(0, 0, 640, 480));
    }
    if (!ok || f.error() != QFileDevice::NoError) {
        // A file error is reported in preference to the drawing failure, and cancelWriting leaves
        // any earlier file untouched.
        const QString causa =
            f.error() != QFileDevice::NoError ? f.errorString() : QStringLiteral("cannot draw");
        f.cancelWriting();
        return falla(ErrorAccesoArchivo(archivo, causa));
    }
    if (!f.commit())
        return falla(ErrorAccesoArchivo(archivo, f.errorString()));
    return true;
}

} // namespace kem
