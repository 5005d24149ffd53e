/*
 * Lays out a listing's rows on pages and draws, prints or exports them. The constructor reads the
 * template, joins its selection with the chosen formula and builds the statement; PonPapel then
 * fixes how many lines fit on a page and drops any earlier page layout. distribuye walks rows from
 * a saved Estado, and the state each page starts in is kept in inicios_, so any page can be laid
 * out again from its start without holding earlier rows. ExistePagina and TotalPaginas extend that
 * list, Dibuja renders one page in tenths of a millimetre, and ImprimeInforme, ExportaCsv and
 * ExportaOdt switch the query to Secuencial(true) while they read.
 */
#include "InformeListado.h"

#include "BaseDatos.h"
#include "ErrorDatos.h"
#include "Filtro.h"
#include "Formatos.h"
#include "Textos.h"

#include <cmath>
#include <limits>
#include <optional>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace kem {

namespace {

// Drawing unit: a tenth of a millimetre.
constexpr double kUnidad = 10;
// Margins in millimetres; multiplied by kUnidad wherever drawing coordinates need them.
constexpr double kMargenLado = 12, kMargenArriba = 10, kMargenAbajo = 10; // mm
// Millimetres per typographic point (1/72 inch), about 0.3528.
constexpr double kPuntoMm = 25.4 / 72;
const QString kLetra = QStringLiteral("Liberation Sans");

// Pixel size is in drawing units: 10 pt gives 10 × 0.3528 × 10 = 35.28, rounded to 35, and never
// below 1.
QFont letra(double puntos, bool negrita = false, bool cursiva = false)
{
    QFont f(kLetra);
    f.setPixelSize(std::max(1, int(std::lround(puntos * kPuntoMm * kUnidad))));
    f.setBold(negrita);
    f.setItalic(cursiva);
    return f;
}

// Line height in millimetres with 35% leading: 10 pt gives 4.76 mm.
double altoLinea(double puntos) // mm
{
    return puntos * kPuntoMm * 1.35;
}

// Title i is larger than the body letter: with letra 10 the titles are 14, 12, then 11 for every
// further one.
double tituloPuntos(const PlantillaListado& p, int i)
{
    return p.letra + (i == 0 ? 4 : i == 1 ? 2 : 1);
}

// A footer text with the formula wraps to at most three lines; any other takes one.
int lineasPie(const QString& pie)
{
    return pie.contains(QStringLiteral("{@FORMULA}"), Qt::CaseInsensitive) ? 3 : 1;
}

// PonPapel and Dibuja both use this count, so the footer space reserved matches the space drawn.
int lineasPies(const QStringList& pies)
{
    int n = 0;
    for (const QString& p : pies)
        n += lineasPie(p);
    return n;
}

// Cells are drawn on one baseline, so line breaks of any kind become spaces.
QString unaLinea(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\n', u' ');
    t.replace(u'\r', u' ');
    return t;
}

// Columns with no format or the format "fecha" show the plain text of the number; the others go
// through FormatoNumero.
QString textoNumero(double v, const QString& formato)
{
    return formato.isEmpty() || formato == u"fecha" ? TextoDeValor(v) : FormatoNumero(v, formato);
}

} // namespace

// Unquotes only a text wrapped in double quotes: the value "a ""b""" gives a "b"; any other text
// is returned unchanged.
QString TextoDeValorFormula(const QString& valor)
{
    QString t = valor;
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        t = t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return t;
}

InformeListado::InformeListado(QSqlDatabase db, Listado listado, const ParametrosInforme& par)
    : plantilla_(LeePlantilla(par.reporte)), listado_(listado), formula_(par.formula)
{
    // The template's own selection and the listing's both apply.
    if (!plantilla_.seleccion.isEmpty())
        formula_ = formula_.isEmpty()
                       ? plantilla_.seleccion
                       : u'(' + plantilla_.seleccion + QStringLiteral(") and (") + formula_ + u')';
    // Keys are uppercased; Sustituye matches them case-insensitively as well.
    for (auto it = par.valores.begin(); it != par.valores.end(); ++it)
        valores_.insert(it.key().toUpper(), it.value());
    // The footer says what was applied, also when nothing was.
    valores_.insert(QStringLiteral("{@FORMULA}"), formula_.isEmpty() ? Texto(8, 33) : formula_);
    // The template's columns come first and in order, so row index i matches columnas[i]; the
    // group field, when there is one, is appended after them.
    QStringList columnas;
    for (const ColumnaPlantilla& c : plantilla_.columnas)
        columnas.append(c.campo);
    QVector<OrdenListado> orden;
    if (!plantilla_.grupo.isEmpty()) {
        columnaGrupo_ = int(columnas.size());
        columnas.append(plantilla_.grupo);
        orden.append({plantilla_.grupo, false}); // groups come first, the chosen order inside them
    }
    // The chosen sort fields follow the group field, so the rows of a group stay together.
    orden += par.orden;
    consulta_ = std::make_unique<ConsultaListado>(
        db, ArmaSentencia(listado, columnas, formula_, orden, MotorDe(db),
                          QFileInfo(ArchivoPlantilla(par.reporte)).fileName()));
    // Lays out the default 210 × 297 paper, so the report has a line count before any caller sets
    // the paper.
    PonPapel(papel_);
}

InformeListado::~InformeListado() = default;

void InformeListado::PonPapel(const QSizeF& milimetros)
{
    papel_ = milimetros;
    const QSizeF pag = Pagina();
    // Header height: top margin, each title's line, then the column headings with half a line more
    // for their rule.
    double cabeza = kMargenArriba;
    for (int i = 0; i < plantilla_.titulos.size(); ++i)
        cabeza += altoLinea(tituloPuntos(plantilla_, i));
    cabeza += altoLinea(plantilla_.letra) * 1.5; // headings and their rule
    // Footer height: bottom margin, plus the footers' lines in a letter one point smaller, plus
    // half a line for the rule above them.
    const double pie = kMargenAbajo + altoLinea(plantilla_.letra - 1) * (0.5 + lineasPies(plantilla_.pies));
    // Example, A4 portrait with letra 10, titles of 14 and 12 pt and one footer holding
    // {@FORMULA}: header 29.53 mm and footer 25.00 mm give (297 − 29.53 − 25.00) / 4.76 = 50.9, so
    // 50 lines; never fewer than 3.
    lineas_ = std::max(3, int((pag.height() - cabeza - pie) / altoLinea(plantilla_.letra)));
    // New paper moves every page break, so only the first page's start is kept and the page count
    // becomes unknown again.
    inicios_ = {Estado{}};
    fin_ = -1;
}

QSizeF InformeListado::Pagina() const
{
    // The paper is taken as a short and a long side, so either orientation of the given size
    // yields the template's orientation.
    const double corto = std::min(papel_.width(), papel_.height()),
                 largo = std::max(papel_.width(), papel_.height());
    return plantilla_.horizontal ? QSizeF(largo, corto) : QSizeF(corto, largo);
}

// Fills one page's worth of lines from inicio and leaves in fin where the next page starts; with
// lineas null it only counts, which is how pages are laid out without drawing. Returns false when
// nothing was emitted and nothing finished, so no further page exists.
bool InformeListado::distribuye(const Estado& inicio, QVector<Linea>* lineas, Estado& fin)
{
    fin = inicio;
    const int nc = int(plantilla_.columnas.size());
    // A default Estado has no sums yet; they are sized to the template's columns on the first
    // page.
    if (fin.sumasTotal.isEmpty()) {
        fin.sumasTotal.fill(0, nc);
        fin.sumasGrupo.fill(0, nc);
    }
    int lugar = lineas_;
    bool avanza = false;
    auto emite = [&](Linea l) {
        --lugar;
        avanza = true;
        if (lineas)
            lineas->append(std::move(l));
    };
    // Each pass settles one thing, in this order: a pending group footer, the grand total at end
    // of data, then the next row, preceded by a group heading when a group opens.
    while (!fin.terminado) {
        if (fin.piePendiente) {
            if (lugar < 1)
                break;
            emite({Linea::PieGrupo, {}, fin.grupo, fin.cuentaGrupo, fin.sumasGrupo});
            fin.piePendiente = fin.enGrupo = false;
            fin.cuentaGrupo = 0;
            fin.sumasGrupo.fill(0, nc);
            continue;
        }
        if (fin.finDatos) {
            if (fin.totalPendiente) {
                if (lugar < 1)
                    break;
                emite({Linea::Total, {}, {}, fin.cuentaTotal, fin.sumasTotal});
                fin.totalPendiente = false;
            }
            fin.terminado = true;
            avanza = true;
            break;
        }
        const QVector<QVariant>* fila = consulta_->Fila(fin.fila);
        // With no more rows, the open group still needs its footer, and the total line follows it
        // when the template names a total.
        if (!fila) {
            fin.finDatos = true;
            fin.piePendiente = fin.enGrupo;
            fin.totalPendiente = !plantilla_.total.isEmpty();
            continue;
        }
        if (columnaGrupo_ >= 0) {
            const QVariant& g = (*fila)[columnaGrupo_];
            // A new group value closes the current group first; the same row is read again after
            // the footer has been emitted.
            if (fin.enGrupo && g != fin.grupo) {
                fin.piePendiente = true;
                continue;
            }
            if (!fin.enGrupo) {
                if (lugar < 2) // a group heading never ends a page
                    break;
                emite({Linea::Grupo, {}, g, 0, {}});
                fin.enGrupo = true;
                fin.grupo = g;
            }
        }
        // A row is consumed only when it fits; otherwise fin still points at it, and the next page
        // starts with it.
        if (lugar < 1)
            break;
        for (int i = 0; i < nc; ++i)
            if (plantilla_.columnas[i].suma) {
                const double v = (*fila)[i].toDouble();
                fin.sumasGrupo[i] += v;
                fin.sumasTotal[i] += v;
            }
        ++fin.cuentaGrupo;
        ++fin.cuentaTotal;
        ++fin.fila;
        emite({Linea::Fila, *fila, {}, 0, {}});
    }
    return avanza;
}

// Extends inicios_ until it holds page n or the end is found; fin_ becomes the page count when a
// layout emits nothing or finishes the data, e.g. if page 0 finishes the data, fin_ is 1 and page
// 1 does not exist.
bool InformeListado::ExistePagina(int n)
{
    // When more than one page must be laid out, the query reads in sequential mode, and the scope
    // guard restores it on any exit, including an exception.
    if (n > inicios_.size() && fin_ < 0) { // several pages to lay out: read on
        consulta_->Secuencial(true);
        const auto fin = qScopeGuard([this] { consulta_->Secuencial(false); });
        while (n >= inicios_.size() && fin_ < 0) {
            Estado e;
            if (!distribuye(inicios_.last(), nullptr, e) || e.terminado)
                fin_ = int(inicios_.size());
            else
                inicios_.append(e);
        }
    }
    // Does work here only when n equals the number of pages already known: that one page is laid
    // out without changing the query's mode.
    while (n >= inicios_.size() && fin_ < 0) {
        Estado e;
        if (!distribuye(inicios_.last(), nullptr, e) || e.terminado)
            fin_ = int(inicios_.size());
        else
            inicios_.append(e);
    }
    return n >= 0 && n < inicios_.size();
}

int InformeListado::TotalPaginas()
{
    // Lays out to the end once; later calls return the stored count.
    if (fin_ < 0)
        ExistePagina(std::numeric_limits<int>::max());
    return fin_;
}

// Dates show through FormatoFecha whatever the column's format; right-aligned columns whose text
// parses as a number are formatted as numbers; anything else is plain text on one line.
QString InformeListado::Celda(int columna, const QVector<QVariant>& fila) const
{
    const ColumnaPlantilla& c = plantilla_.columnas[columna];
    const QVariant& v = fila[columna];
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return FormatoFecha(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return FormatoFecha(v.toDateTime().date());
    if (c.derecha()) {
        bool ok = false;
        const double x = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return textoNumero(x, c.formato);
    }
    return unaLinea(TextoDeValor(v));
}

QString InformeListado::Sustituye(const QString& texto, int pagina) const
{
    QString t = texto;
    for (auto it = valores_.begin(); it != valores_.end(); ++it)
        t.replace(it.key(), it.value(), Qt::CaseInsensitive);
    // Page numbers are shown from 1; the second text and the total are added only once fin_ is
    // known, so a page drawn before the end is laid out shows just its number.
    QString numero = Texto(8, 30) + u' ' + QString::number(pagina + 1);
    if (fin_ >= 0)
        numero += u' ' + Texto(8, 31) + u' ' + QString::number(fin_);
    t.replace(QStringLiteral("{@PAGINA}"), numero, Qt::CaseInsensitive);
    return t;
}

void InformeListado::Dibuja(QPainter& p, const QRectF& destino, int n)
{
    if (!ExistePagina(n))
        return;
    QVector<Linea> lineas;
    Estado fin;
    distribuye(inicios_[n], &lineas, fin);
    // Drawing the last known page also records where the next one starts, or that this page is the
    // last.
    if (n + 1 == inicios_.size() && fin_ < 0) {
        if (fin.terminado)
            fin_ = n + 1;
        else
            inicios_.append(fin);
    }

    const QSizeF pag = Pagina();
    p.save();
    p.translate(destino.topLeft());
    // Scales drawing units (tenths of a millimetre) so the whole page fills destino.
    p.scale(destino.width() / (pag.width() * kUnidad), destino.height() / (pag.height() * kUnidad));
    const QRectF hoja(0, 0, pag.width() * kUnidad, pag.height() * kUnidad);
    p.fillRect(hoja, Qt::white);
    p.setPen(Qt::black);
    const double x0 = kMargenLado * kUnidad, ancho = hoja.width() - 2 * kMargenLado * kUnidad;
    double y = kMargenArriba * kUnidad;

    for (int i = 0; i < plantilla_.titulos.size(); ++i) {
        const double pt = tituloPuntos(plantilla_, i);
        p.setFont(letra(pt, i < 2));
        const double h = altoLinea(pt) * kUnidad;
        const QString t =
            QFontMetricsF(p.font()).elidedText(Sustituye(plantilla_.titulos[i], n), Qt::ElideRight, ancho);
        p.drawText(QRectF(x0, y, ancho, h), Qt::AlignHCenter | Qt::AlignVCenter, t);
        y += h;
    }

    // Columns, narrowed together when they do not fit the page.
    double total = 0;
    for (const ColumnaPlantilla& c : plantilla_.columnas)
        total += c.ancho * kUnidad;
    // Columns wider than the printable width shrink together: 200 mm of columns on A4 portrait
    // (186 mm printable) gives a factor of 0.93.
    const double factor = total > ancho ? ancho / total : 1;
    QVector<double> xs{x0};
    for (const ColumnaPlantilla& c : plantilla_.columnas)
        xs.append(xs.last() + c.ancho * kUnidad * factor);
    const double h = altoLinea(plantilla_.letra) * kUnidad;
    const double hueco = 0.8 * kUnidad;
    std::optional<QFontMetricsF> medidas;
    auto ponLetra = [&](const QFont& f) {
        p.setFont(f);
        medidas.emplace(f);
    };
    // Text on a baseline (much cheaper than boxed text on a PDF of a thousand pages), cut with an
    // ellipsis only when it may not fit.
    auto escribe = [&](int i, const QString& t, bool derecha) {
        if (t.isEmpty())
            return;
        // Each cell keeps a 0.4 mm gap on either side.
        const double x = xs[i] + hueco / 2, w = xs[i + 1] - xs[i] - hueco;
        // If the text fits even at the widest glyph width, it is drawn as it is; only otherwise is
        // elidedText measured.
        const QString texto =
            t.size() * medidas->maxWidth() <= w ? t : medidas->elidedText(t, Qt::ElideRight, w);
        // Baseline that centres the glyphs vertically within the line height.
        const double base = y + (h + medidas->ascent() - medidas->descent()) / 2;
        p.drawText(QPointF(derecha ? x + w - medidas->horizontalAdvance(texto) : x, base), texto);
    };

    ponLetra(letra(plantilla_.letra, true));
    for (int i = 0; i < plantilla_.columnas.size(); ++i)
        escribe(i, plantilla_.columnas[i].titulo, plantilla_.columnas[i].derecha());
    // The headings take a quarter line more, the rule is drawn inside that space, and another
    // quarter line follows, making the 1.5 lines PonPapel reserved.
    y += h * 1.25;
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(x0, y - h * 0.15), QPointF(xs.last(), y - h * 0.15));
    p.setPen(Qt::black);
    y += h * 0.25;

    const QFont normal = letra(plantilla_.letra), negrita = letra(plantilla_.letra, true),
                cursiva = letra(plantilla_.letra, false, true);
    auto sumas = [&](const QVector<double>& s) {
        for (int i = 0; i < plantilla_.columnas.size(); ++i)
            if (plantilla_.columnas[i].suma)
                escribe(i, textoNumero(s[i], plantilla_.columnas[i].formato), true);
    };
    for (const Linea& l : lineas) {
        switch (l.tipo) {
        case Linea::Fila:
            // The font is set only when it changes, since ponLetra also rebuilds the metrics.
            if (p.font() != normal)
                ponLetra(normal);
            for (int i = 0; i < plantilla_.columnas.size(); ++i)
                escribe(i, Celda(i, l.valores), plantilla_.columnas[i].derecha());
            break;
        case Linea::Grupo: {
            ponLetra(negrita);
            QString valor = l.grupo.typeId() == QMetaType::QDate ? FormatoFecha(l.grupo.toDate())
                                                                 : unaLinea(TextoDeValor(l.grupo));
            p.drawText(QRectF(x0, y, ancho, h), Qt::AlignLeft | Qt::AlignVCenter,
                       plantilla_.tituloGrupo + QStringLiteral(": ") + valor);
            break;
        }
        case Linea::PieGrupo:
            ponLetra(cursiva);
            p.drawText(QRectF(x0, y, ancho, h), Qt::AlignLeft | Qt::AlignVCenter,
                       Texto(8, 29) + u' ' + QString::number(l.cuenta));
            sumas(l.sumas);
            break;
        case Linea::Total:
            // A rule is drawn along the top of the total line.
            p.drawLine(QPointF(x0, y), QPointF(xs.last(), y));
            ponLetra(negrita);
            p.drawText(QRectF(x0, y, ancho, h), Qt::AlignLeft | Qt::AlignVCenter,
                       plantilla_.total + u' ' + QString::number(l.cuenta));
            sumas(l.sumas);
            break;
        }
        y += h;
    }

    // Footer: each text wrapped to a few lines, from the bottom margin up.
    const double pt = plantilla_.letra - 1;
    const double hp = altoLinea(pt) * kUnidad;
    p.setFont(letra(pt));
    // The footers stack up from the bottom margin, using the same line counts PonPapel reserved.
    double yp = hoja.height() - kMargenAbajo * kUnidad - hp * lineasPies(plantilla_.pies);
    p.drawLine(QPointF(x0, yp - hp * 0.3), QPointF(x0 + ancho, yp - hp * 0.3));
    for (const QString& pie : plantilla_.pies) {
        const QRectF r(x0, yp, ancho, hp * lineasPie(pie));
        QString t = Sustituye(pie, n);
        const QFontMetricsF m(p.font());
        // Wrapped text that does not fit its lines is cut with an ellipsis.
        if (m.boundingRect(r, Qt::TextWordWrap | Qt::TextWrapAnywhere, t).height() > r.height() + 1) {
            // Chops about a twentieth of the text per step, at least one character, until the text
            // plus an ellipsis fits, stopping at four characters.
            while (
                t.size() > 4 &&
                m.boundingRect(r, Qt::TextWordWrap | Qt::TextWrapAnywhere, t + QStringLiteral("…")).height() >
                    r.height() + 1)
                t.chop(std::max<qsizetype>(1, t.size() / 20));
            t += QStringLiteral("…");
        }
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere, t);
        yp += hp * lineasPie(pie);
    }
    p.restore();
}

bool ImprimeInforme(InformeListado& informe, QPagedPaintDevice& dispositivo,
                    const std::function<bool(int)>& progreso)
{
    // The orientation is set before the layout is read, so the paper size comes in the template's
    // orientation.
    dispositivo.setPageOrientation(informe.plantilla().horizontal ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    const QPageLayout disposicion = dispositivo.pageLayout();
    // Resets the page layout for the device's paper.
    informe.PonPapel(disposicion.pageSize().size(QPageSize::Millimeter));
    QPainter p;
    if (!p.begin(&dispositivo))
        return false;
    informe.consulta().Secuencial(true);
    const auto fin = qScopeGuard([&informe] { informe.consulta().Secuencial(false); });
    informe.TotalPaginas(); // every page says "n of N"
    p.setRenderHint(QPainter::TextAntialiasing);
    const int res = dispositivo.logicalDpiX();
    const QRect lleno = disposicion.fullRectPixels(res), util = disposicion.paintRectPixels(res);
    // The painter's origin is the paintable area; shifting by the margins and using the full
    // rectangle maps the whole sheet, so the page's own margins apply.
    const QRectF destino(lleno.left() - util.left(), lleno.top() - util.top(), lleno.width(), lleno.height());
    // progreso returning false stops before page n is drawn; the pages already drawn stay on the
    // device, and the function still returns true.
    for (int n = 0; informe.ExistePagina(n); ++n) {
        if (progreso && !progreso(n))
            break;
        if (n > 0)
            dispositivo.newPage();
        informe.Dibuja(p, destino, n);
    }
    p.end();
    return true;
}

namespace {

// Quotes only when needed: a value holding a double quote, comma or line break is wrapped in
// quotes with its inner quotes doubled.
QString campoCsv(QString t)
{
    if (t.contains(u'"') || t.contains(u',') || t.contains(u'\n') || t.contains(u'\r'))
        t = u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return t;
}

// Every row of the listing in order, read with one open statement.
template <typename F> void RecorreFilas(InformeListado& informe, F cadaFila)
{
    informe.consulta().Secuencial(true);
    const auto fin = qScopeGuard([&informe] { informe.consulta().Secuencial(false); });
    // Rows are asked for by index until Fila returns null.
    for (int i = 0;; ++i) {
        const QVector<QVariant>* fila = informe.consulta().Fila(i);
        if (!fila)
            break;
        cadaFila(*fila);
    }
}

} // namespace

void ExportaCsv(InformeListado& informe, QIODevice& salida)
{
    const PlantillaListado& pl = informe.plantilla();
    // tipos holds the statement's column types, indexed like the template's columns.
    const auto& tipos = informe.consulta().sentencia().tipos;
    // A column is a number by the listing's field type; by its storage when the listing has no such field.
    QVector<bool> numero;
    QStringList linea;
    for (int k = 0; k < pl.columnas.size(); ++k) {
        const CampoListado* f = CampoPorNombre(informe.listado(), pl.columnas[k].campo);
        numero.append(f ? f->tipo == u'N' : tipos[k]->tipo == TipoColumna::Numero);
        linea.append(campoCsv(pl.columnas[k].titulo));
    }
    QByteArray bloque = linea.join(u',').toUtf8() + "\r\n";
    RecorreFilas(informe, [&](const QVector<QVariant>& fila) {
        linea.clear();
        for (int k = 0; k < pl.columnas.size(); ++k) {
            QString t = TextoDeValor(fila[k]);
            bool esNumero = false;
            // A number is trimmed only when the whole text parses as a finite double: " 12.5" is
            // written as 12.5, while "-x" gets an apostrophe.
            if (numero[k] && !t.isEmpty()) {
                const double x = t.trimmed().toDouble(&esNumero);
                esNumero = esNumero && std::isfinite(x);
                if (esNumero)
                    t = t.trimmed();
            }
            if (!esNumero && !t.isEmpty() && QStringLiteral("=+-@").contains(t[0]))
                t.prepend(u'\'');
            linea.append(campoCsv(t));
        }
        bloque += linea.join(u',').toUtf8() + "\r\n";
        // Output is written in blocks of just over 64 KiB rather than line by line.
        if (bloque.size() > (1 << 16)) {
            salida.write(bloque);
            bloque.clear();
        }
    });
    salida.write(bloque);
}

bool ExportaOdt(InformeListado& informe, const QString& archivo)
{
    const PlantillaListado& pl = informe.plantilla();
    QTextDocument doc;
    QTextCursor cur(&doc);
    QTextCharFormat titulo;
    titulo.setFontWeight(QFont::Bold);
    titulo.setFontFamilies({kLetra});
    QTextBlockFormat centrado;
    centrado.setAlignment(Qt::AlignHCenter);
    bool primero = true;
    for (int i = 0; i < pl.titulos.size(); ++i) {
        titulo.setFontPointSize(tituloPuntos(pl, i));
        // The document starts with one empty block; the first title uses it, and each later title
        // opens a new block.
        if (!primero)
            cur.insertBlock(centrado, titulo);
        else
            cur.setBlockFormat(centrado);
        primero = false;
        cur.insertText(informe.Sustituye(pl.titulos[i], 0), titulo);
    }
    // Tab stops at the column edges (points), as on the printed page.
    QTextBlockFormat filas;
    QList<QTextOption::Tab> tabs;
    double x = 0;
    for (const ColumnaPlantilla& c : pl.columnas) {
        // Column widths in millimetres become points: 30 mm is 30 / 0.3528 = 85.0 pt.
        x += c.ancho / kPuntoMm;
        tabs.append(QTextOption::Tab(x, QTextOption::LeftTab));
    }
    // The last column's right edge needs no stop.
    tabs.removeLast();
    filas.setTabPositions(tabs);
    QTextCharFormat normal, negrita;
    normal.setFontFamilies({kLetra});
    normal.setFontPointSize(pl.letra);
    negrita = normal;
    negrita.setFontWeight(QFont::Bold);
    QStringList t;
    for (const ColumnaPlantilla& c : pl.columnas)
        t.append(c.titulo);
    cur.insertBlock(filas, negrita);
    cur.insertText(t.join(u'\t'), negrita);
    RecorreFilas(informe, [&](const QVector<QVariant>& fila) {
        t.clear();
        for (int k = 0; k < pl.columnas.size(); ++k)
            t.append(informe.Celda(k, fila));
        cur.insertBlock(filas, normal);
        cur.insertText(t.join(u'\t'), normal);
    });
    // Returns false when the ODF writer fails.
    QTextDocumentWriter w(archivo, "odf");
    return w.write(&doc);
}

} // namespace kem
