#include "ImpresionHoja.h"

#include "CuadroGrafica.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Formatos.h"
#include "HojaEstudio.h"
#include "RejillaHoja.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kem {

namespace {

DestinoImpresion& destinoPrueba()
{
    static DestinoImpresion d;
    return d;
}

// Twips of the page's scale to device units: the page's logical rectangle is mapped onto the paint
// rectangle, as the printer's scale does (the two axes may stretch differently; fonts never do).
struct EscalaPagina
{
    QRectF logico; // twips
    QRectF pagina; // device units
    double kx() const { return pagina.width() / logico.width(); }
    double ky() const { return pagina.height() / logico.height(); }
    QPointF Punto(double x, double y) const
    {
        return {pagina.left() + (x - logico.left()) * kx(), pagina.top() + (y - logico.top()) * ky()};
    }
    QRectF Rect(double x, double y, double w, double h) const
    {
        return {Punto(x, y), QSizeF(w * kx(), h * ky())};
    }
};

// Draws the controls of one tab with painter primitives. The tab's content is W x H twips of the
// worksheet's page values, with its origin at (x0, y0) of the page's scale.
class ImpresorPestana
{
public:
    ImpresorPestana(QPainter& p, const EscalaPagina& e, const PaginaHoja& pg, double factorTexto,
                    double factorFila, double factorColumna)
        : p_(p), e_(e), pg_(pg), factorTexto_(factorTexto), factorFila_(factorFila),
          factorColumna_(factorColumna)
    {
    }

    void Imprime(QWidget* pagina, double x0, double y0)
    {
        if (pagina->width() <= 0 || pagina->height() <= 0)
            return;
        pagina_ = pagina;
        x0_ = x0;
        y0_ = y0;
        sx_ = double(pg_.ancho) / pagina->width();
        sy_ = double(pg_.alto) / pagina->height();
        for (QWidget* w : pagina->findChildren<QWidget*>())
            if (Imprimible(w))
                ImprimeControl(w);
    }

private:
    // Controls drawn whole (their inner widgets are not visited), or not at all.
    bool Imprimible(QWidget* w) const
    {
        if (!w->isVisibleTo(pagina_))
            return false;
        for (QWidget* padre = w->parentWidget(); padre && padre != pagina_; padre = padre->parentWidget())
            if (qobject_cast<QComboBox*>(padre) || qobject_cast<QAbstractSpinBox*>(padre) ||
                qobject_cast<RejillaHoja*>(padre) || qobject_cast<QAbstractScrollArea*>(padre) ||
                qobject_cast<CuadroGrafica*>(padre))
                return false;
        return true;
    }

    // The control's rectangle in twips of the tab.
    QRectF Twips(QWidget* w) const
    {
        const QPoint o = w->mapTo(pagina_, QPoint(0, 0));
        return {o.x() * sx_, o.y() * sy_, w->width() * sx_, w->height() * sy_};
    }
    QRectF Dispositivo(const QRectF& t) const
    {
        return e_.Rect(x0_ + t.x(), y0_ + t.y(), t.width(), t.height());
    }

    QFont Fuente(const QFont& de) const
    {
        QFont f(de.family());
        f.setBold(de.bold());
        f.setItalic(de.italic());
        const double puntos = de.pointSizeF() > 0 ? de.pointSizeF() : 8.25;
        f.setPointSizeF(qMax(1.0, puntos * factorTexto_));
        return f;
    }

    void Caja(const QRectF& dispositivo, bool izquierda)
    {
        // 15 twips wider, starting 15 twips further left for left-aligned controls.
        QRectF r = dispositivo;
        r.setWidth(r.width() + 15 * e_.kx());
        if (izquierda)
            r.translate(-15 * e_.kx(), 0);
        p_.setPen(QPen(Qt::black, 0));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(r);
    }

    // A line of text in a control: vertically centred when lower than it, placed by alignment.
    // A text wider than its box is set smaller (down to 60 %) rather than run into its neighbour.
    void Escribe(const QRectF& r, const QString& texto, Qt::Alignment a, const QColor& color = Qt::black)
    {
        p_.save();
        p_.setPen(color);
        Ajusta(r.width(), texto);
        const Qt::Alignment h = a & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
        p_.drawText(r, int(h ? h : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextDontClip, texto);
        p_.restore();
    }
    void Ajusta(double ancho, const QString& texto)
    {
        const double largo = QFontMetricsF(p_.font(), p_.device()).horizontalAdvance(texto);
        if (largo <= ancho || largo <= 0)
            return;
        QFont f = p_.font();
        f.setPointSizeF(f.pointSizeF() * qMax(0.6, ancho / largo));
        p_.setFont(f);
    }

    static bool ConBorde(const QFrame* f) { return f && f->frameShape() != QFrame::NoFrame; }

    void ImprimeControl(QWidget* w)
    {
        if (auto* rejilla = qobject_cast<RejillaHoja*>(w)) {
            ImprimeRejilla(rejilla);
            return;
        }
        const QRectF r = Dispositivo(Twips(w));
        if (auto* l = qobject_cast<QLabel*>(w)) {
            p_.setFont(Fuente(l->font()));
            const QColor fondo = l->palette().color(QPalette::Window);
            if (l->autoFillBackground() && fondo != QApplication::palette().color(QPalette::Window))
                p_.fillRect(r, fondo); // a class colour carries meaning
            if (ConBorde(l))
                Caja(r, l->alignment() & Qt::AlignLeft);
            QString t = l->text();
            t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
            if (l->wordWrap()) {
                ImprimeLineas(r, t, l->alignment(), l->palette().color(QPalette::WindowText));
                return;
            }
            Escribe(r, t, l->alignment(), l->palette().color(QPalette::WindowText));
        } else if (auto* t = qobject_cast<QLineEdit*>(w)) {
            p_.setFont(Fuente(t->font()));
            Caja(r, t->alignment() & Qt::AlignLeft);
            if (!t->text().trimmed().isEmpty())
                Escribe(r.adjusted(2 * e_.kx() * sx_, 0, 0, 0), t->text(), t->alignment());
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            p_.setFont(Fuente(t->font()));
            Caja(r, true);
            ImprimeLineas(r.adjusted(2 * e_.kx() * sx_, 0, 0, 0), t->toPlainText(), Qt::AlignLeft, Qt::black);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            p_.setFont(Fuente(c->font()));
            Caja(r, true);
            Escribe(r.adjusted(2 * e_.kx() * sx_, 0, 0, 0), c->currentText(), Qt::AlignLeft);
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
            p_.setFont(Fuente(d->font()));
            Caja(r, true);
            Escribe(r.adjusted(2 * e_.kx() * sx_, 0, 0, 0), d->text(), Qt::AlignLeft);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            p_.setFont(Fuente(g->font()));
            Caja(r, true);
            Escribe(QRectF(r.left(), r.top(), r.width(), QFontMetricsF(p_.font(), p_.device()).height()),
                    g->title(), Qt::AlignLeft);
        } else if (auto* f = qobject_cast<QFrame*>(w); f && !qobject_cast<QAbstractScrollArea*>(w) &&
                                                       f->metaObject() == &QFrame::staticMetaObject) {
            p_.setPen(QPen(Qt::black, 0));
            p_.setBrush(Qt::NoBrush);
            if (f->frameShape() == QFrame::HLine)
                p_.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            else if (f->frameShape() == QFrame::VLine)
                p_.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
            else if (ConBorde(f))
                p_.drawRect(r.adjusted(0, 0, -15 * e_.kx(), -15 * e_.ky()));
        }
    }

    // A multi-line text: characters per line from the box width and the average character width.
    void ImprimeLineas(const QRectF& r, const QString& texto, Qt::Alignment a, const QColor& color)
    {
        if (texto.trimmed().isEmpty())
            return;
        const QFontMetricsF fm(p_.font(), p_.device());
        const int n = qMax(1, int(r.width() / qMax(1.0, fm.averageCharWidth())));
        const QStringList lineas = LineasTexto(texto, n);
        if (lineas.size() == 1 && fm.height() < r.height()) {
            Escribe(r, lineas.first(), a, color);
            return;
        }
        for (int i = 0; i < lineas.size(); ++i)
            Escribe(QRectF(r.left(), r.top() + i * fm.height(), r.width(), fm.height()), lineas[i], a, color);
    }

    // The grid: a header box per shown column with its caption, then every row of the array not
    // hidden, cell by cell, with the cell colours that carry meaning.
    void ImprimeRejilla(RejillaHoja* rejilla)
    {
        ModeloCeldas* m = rejilla->modelo();
        const ArregloCeldas& c = m->celdas();
        p_.setFont(Fuente(rejilla->font()));
        const QFontMetricsF fm(p_.font(), p_.device());
        const double altoFila = fm.boundingRect(QStringLiteral("Alto")).height() * factorFila_;
        const QRectF r = Dispositivo(Twips(rejilla));
        double x = r.left();
        p_.setPen(QPen(Qt::black, 0));
        for (QTableView* vista :
             {static_cast<QTableView*>(rejilla->izquierda()), static_cast<QTableView*>(rejilla->derecha())}) {
            if (!vista->isVisibleTo(pagina_))
                continue;
            for (int col = 0; col < m->columnCount(); ++col) {
                if (vista->isColumnHidden(col))
                    continue;
                const double ancho = vista->columnWidth(col) * sx_ * e_.kx() * factorColumna_;
                p_.setPen(QPen(Qt::black, 0));
                p_.setBrush(Qt::NoBrush);
                const QRectF cabecera(x, r.top(), ancho, altoFila);
                p_.drawRect(cabecera);
                Escribe(cabecera, m->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(),
                        Qt::AlignHCenter);
                double y = r.top() + altoFila;
                for (int fila = 0; fila < m->rowCount(); ++fila) {
                    if (vista->isRowHidden(fila))
                        continue;
                    const QModelIndex i = m->index(fila, col);
                    const QRectF celda(x, y, ancho, altoFila);
                    const QVariant fondo = m->data(i, Qt::BackgroundRole);
                    if (fondo.canConvert<QColor>() && fondo.value<QColor>().isValid())
                        p_.fillRect(celda, fondo.value<QColor>());
                    p_.setPen(QPen(Qt::black, 0));
                    p_.drawRect(celda);
                    const QVariant tinta = m->data(i, Qt::ForegroundRole);
                    Escribe(celda, m->TextoMostrado(c.FilaMin() + fila, c.ColMin() + col), Qt::AlignHCenter,
                            tinta.canConvert<QColor>() && tinta.value<QColor>().isValid()
                                ? tinta.value<QColor>()
                                : QColor(Qt::black));
                    y += altoFila;
                }
                x += ancho;
            }
        }
    }

    QPainter& p_;
    const EscalaPagina& e_;
    const PaginaHoja& pg_;
    double factorTexto_, factorFila_, factorColumna_;
    QWidget* pagina_ = nullptr;
    double x0_ = 0, y0_ = 0, sx_ = 1, sy_ = 1;
};

// The company name and the report title at the top of the page.
void ImprimeTitulo(QPainter& p, const EscalaPagina& e, double puntos, const QString& empresa,
                   const QString& titulo)
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPointSizeF(puntos);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetricsF fm(f, p.device());
    const QPointF o = e.Punto(e.logico.left() + 30, e.logico.top() + 30);
    p.drawText(QPointF(o.x(), o.y() + fm.ascent()), empresa + QStringLiteral("     ") + titulo);
}

// The frame drawn around a printed tab: (W - 30) x (H - 30) from its origin.
void MarcoPestana(QPainter& p, const EscalaPagina& e, const PaginaHoja& pg, double x0, double y0)
{
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(e.Rect(x0, y0, pg.ancho - 30, pg.alto - 30));
}

// The chart space of a slot of the chart print options, in page coordinates.
QRectF RanuraGrafica(const OpcionesImpresion::Ranura& r, const QRectF& pagina)
{
    return {pagina.left() + pagina.width() * r.margenIzq / 100.0,
            pagina.top() + pagina.height() * r.margenSup / 100.0, pagina.width() * r.ancho / 100.0,
            pagina.height() * r.alto / 100.0};
}

} // namespace

void PonDestinoImpresion(DestinoImpresion d)
{
    destinoPrueba() = std::move(d);
}

KemSelTI::KemSelTI(int recordado, QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("KemSelTI"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* v = new QVBoxLayout(this);
    auto* marco = new QGroupBox(QStringLiteral("Tipo de Impresión"), this);
    auto* vm = new QVBoxLayout(marco);
    Option1 = new QRadioButton(QStringLiteral("Reporte (Vertical)"), marco);
    Option2 = new QRadioButton(QStringLiteral("Gráfica"), marco);
    Option3 = new QRadioButton(QStringLiteral("Ambos (Horizontal)"), marco);
    vm->addWidget(Option1);
    vm->addWidget(Option2);
    vm->addWidget(Option3);
    v->addWidget(marco);
    bAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    bCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bAceptar->setDefault(true);
    v->addLayout(FilaBotones({bAceptar, bCancelar}));
    (recordado == 1 ? Option1 : recordado == 2 ? Option2 : Option3)->setChecked(true);
    connect(bAceptar, &QPushButton::clicked, this, [this] {
        eleccion_ = Option1->isChecked() ? 1 : Option2->isChecked() ? 2 : 3;
        accept();
    });
    connect(bCancelar, &QPushButton::clicked, this, [this] {
        eleccion_ = 0;
        reject();
    });
    FijaTamano(this, 3045, 2640);
    // No caption and no close box: the choice is made with its buttons.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

void ImprimeGraficaEn(QPainter& p, const QRectF& pagina, OpcionesImpresion& opciones,
                      const EstadoGlobal& estado, const std::function<void(LienzoGraf&)>& dibuja)
{
    // The next slot, wrapping after the last.
    opciones.actual = opciones.actual + 1 > qBound(1, opciones.cuenta, 4) ? 1 : opciones.actual + 1;
    const OpcionesImpresion::Ranura& r = opciones.ranuras[opciones.actual - 1];
    const JuegoColores colores =
        LeeColores(estado.RutaConfig + kArchivoColores, r.blancoYNegro ? 0 : estado.JuegoColor);
    PapelGraf papel;
    papel.enPapel = true;
    papel.fondos = r.fondos != 0;
    papel.anchoLinea = r.anchoLineas >= 2 ? r.anchoLineas : 1;
    LienzoGraf l(p, RanuraGrafica(r, pagina), colores, estado.FuenteGraf, papel);
    dibuja(l);
}

QPrinter& ImpresoraDelPrograma()
{
    // Never destroyed: a printer must not outlive the application's platform at exit.
    static QPrinter* impresora = new QPrinter(QPrinter::HighResolution);
    return *impresora;
}

void RecuerdaImpresora(const QPrinter& impresora)
{
    QPrinter& programa = ImpresoraDelPrograma();
    if (impresora.outputFormat() == QPrinter::NativeFormat)
        programa.setPrinterName(impresora.printerName());
    programa.setPageSize(impresora.pageLayout().pageSize());
}

void ComoImpresoraDelPrograma(QPrinter& impresora)
{
    QPrinter& programa = ImpresoraDelPrograma();
    if (programa.outputFormat() == QPrinter::NativeFormat && !programa.printerName().isEmpty())
        impresora.setPrinterName(programa.printerName());
    impresora.setPageSize(programa.pageLayout().pageSize());
}

QPageLayout::Orientation OrientacionDe(int eleccion)
{
    return eleccion == 1 ? QPageLayout::Portrait : QPageLayout::Landscape;
}

void ImprimeHojaEstudio(HojaEstudio& hoja)
{
    EstadoGlobal& estado = hoja.estado();
    int eleccion = 0;
    const DestinoImpresion& prueba = destinoPrueba();
    if (hoja.definicion().soloInforme) {
        eleccion = 1;
    } else if (prueba.eleccion) {
        eleccion = prueba.eleccion;
    } else if (hoja.definicion().soloHorizontal) {
        eleccion = 3;
    } else {
        KemSelTI sel(estado.TipoImpresion, &hoja);
        sel.exec();
        eleccion = sel.Eleccion();
    }
    if (!hoja.definicion().soloInforme)
        estado.TipoImpresion = eleccion;
    if (eleccion == 0)
        return;

    // The printer and paper of the program's printer, in the orientation of the choice.
    QPrinter impresora(QPrinter::HighResolution);
    ComoImpresoraDelPrograma(impresora);
    impresora.setPageOrientation(OrientacionDe(eleccion));
    // A PDF file takes its name from the document: the study number.
    QString nombre = hoja.Texto1(0).trimmed();
    nombre.replace(QRegularExpression(QStringLiteral(R"([/\\:*?"<>|\s]+)")), QStringLiteral("_"));
    impresora.setDocName(nombre.isEmpty() ? hoja.objectName() : nombre);
    if (!prueba.pdf.isEmpty()) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(prueba.pdf);
        if (!ImprimePaginas(hoja, eleccion, impresora))
            Dialogos::Muestra(&hoja, hoja.objectName() + QStringLiteral(". BImpreForm."), Icono::Aviso);
        return;
    }

    // The preview first; its print button opens the print dialog with the orientation already set.
    // A page in the other orientation is not drawn: the warning says why.
    OpcionesImpresion& opciones = estado.OpcImpresion;
    const int ranura = opciones.actual;
    QPrintPreviewDialog vista(&impresora, &hoja);
    vista.setWindowTitle(hoja.windowTitle());
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &hoja, [&](QPrinter* destino) {
        hoja.Protege(QStringLiteral("BImpreForm"), [&] {
            const bool vertical = destino->pageLayout().orientation() == QPageLayout::Portrait;
            if ((eleccion == 1 && !vertical) || (eleccion == 3 && vertical)) {
                Dialogos::Muestra(&vista, Texto(0, eleccion == 1 ? 24 : 26) + u'\n' + Texto(0, 25),
                                  Icono::Aviso);
                return;
            }
            opciones.actual = ranura; // every drawing of the preview starts from the same slot
            if (!ImprimePaginas(hoja, eleccion, *destino))
                Dialogos::Muestra(&vista, hoja.objectName() + QStringLiteral(". BImpreForm."), Icono::Aviso);
        });
    });
    if (vista.exec() != QDialog::Accepted) {
        opciones.actual = ranura;
        return;
    }
    RecuerdaImpresora(impresora);
}

bool ImprimePaginas(HojaEstudio& hoja, int eleccion, QPrinter& impresora)
{
    EstadoGlobal& estado = hoja.estado();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    QPainter p;
    if (!p.begin(&impresora))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF pagina =
        impresora.pageLayout()
            .paintRectPixels(impresora.resolution())
            .translated(-impresora.pageLayout().paintRectPixels(impresora.resolution()).topLeft());
    const int anterior = hoja.SSTab1->currentIndex();
    // Tabs never shown have not been laid out yet: they take the size of the one shown, or of the
    // tab area of a worksheet never shown at all (kemcalc, tests).
    const bool oculta = !hoja.isVisible();
    if (oculta) { // laid out as on screen without showing it
        hoja.setAttribute(Qt::WA_DontShowOnScreen, true);
        hoja.show();
    }
    const auto ocultaOtraVez = qScopeGuard([&hoja, oculta] {
        if (oculta) {
            hoja.hide();
            hoja.setAttribute(Qt::WA_DontShowOnScreen, false);
        }
    });
    const QVector<QWidget*> informe = hoja.PaginasInforme();
    // Each tab is selected before it is printed, so it is laid out as on screen (boxes placed by
    // hand included); the tab handlers do not run for it.
    auto selecciona = [&hoja](QWidget* pagina) {
        const QSignalBlocker bloqueo(hoja.SSTab1);
        hoja.SSTab1->setCurrentWidget(pagina);
    };
    auto grafica = [&hoja](LienzoGraf& l) { hoja.DibujaGraficaActual(l); };
    const PaginaHoja& pg = hoja.definicion().pagina;
    const QString titulo =
        hoja.definicion().tituloImpreso.isEmpty()
            ? Texto(hoja.definicion().seccionTituloInforme, hoja.definicion().entradaTituloInforme)
            : hoja.definicion().tituloImpreso;
    // Without a chart the landscape page gives the third tab the whole width.
    const bool sinGrafica = hoja.definicion().IndicePestana(RolPestana::Graficas) < 0;
    // There the results sit beside the header and the grid goes under both.
    QVector<QWidget*> horizontal = informe;
    if (sinGrafica && horizontal.size() >= 3)
        std::swap(horizontal[1], horizontal[2]);
    const int W = pg.ancho, H = pg.alto;

    if (eleccion == 1) {
        estado.OpcImpresion.factorTexto = 0.9;
        const EscalaPagina e{QRectF(-pg.margenIzq, 0, W + pg.margenIzq, 3.0 * H + pg.margenSup), pagina};
        ImprimeTitulo(p, e, 8.25, estado.NombreEmpresa, titulo);
        ImpresorPestana impresor(p, e, pg, 0.9, pg.filaVertical, pg.columnaVertical);
        for (int i = 0; i < std::min<qsizetype>(3, informe.size()); ++i) {
            const double y0 = double(H) * i + pg.margenSup;
            if (pg.cajasVertical)
                MarcoPestana(p, e, pg, 0, y0);
            selecciona(informe[i]);
            impresor.Imprime(informe[i], 0, y0);
        }
    } else if (eleccion == 2) {
        ImprimeGraficaEn(p, pagina, estado.OpcImpresion, estado, grafica);
    } else {
        estado.OpcImpresion.factorTexto = 0.75;
        const EscalaPagina e{QRectF(-pg.margenIzq, 0, 2.0 * W + pg.margenIzq, 2.0 * H + pg.margenSup),
                             pagina};
        ImprimeTitulo(p, e, 7, estado.NombreEmpresa, titulo);
        ImpresorPestana impresor(p, e, pg, 0.75, pg.filaHorizontal, pg.columnaHorizontal);
        const QPointF origenes[3] = {
            {0, double(pg.margenSup)}, {double(W), double(pg.margenSup)}, {0, double(H) + pg.margenSup}};
        for (int i = 0; i < std::min<qsizetype>(3, horizontal.size()); ++i) {
            if (sinGrafica && i == 2) {
                p.setPen(QPen(Qt::black, 0));
                p.setBrush(Qt::NoBrush);
                p.drawRect(e.Rect(origenes[i].x(), origenes[i].y(), 2.0 * W - 60, H - 30));
            } else {
                MarcoPestana(p, e, pg, origenes[i].x(), origenes[i].y());
            }
            selecciona(horizontal[i]);
            impresor.Imprime(horizontal[i], origenes[i].x(), origenes[i].y());
        }
        if (sinGrafica) {
            p.end();
            const QSignalBlocker bloqueo(hoja.SSTab1);
            hoja.SSTab1->setCurrentIndex(anterior);
            return true;
        }
        // The chart in the bottom-right quarter through slot 1, which is then put back.
        OpcionesImpresion& o = estado.OpcImpresion;
        const OpcionesImpresion::Ranura guardada = o.ranuras[0];
        const int cuenta = o.cuenta, actual = o.actual;
        o.ranuras[0].margenSup = 53.5;
        o.ranuras[0].alto = 44.5;
        o.ranuras[0].margenIzq = 53;
        o.ranuras[0].ancho = 46;
        o.cuenta = 1;
        o.actual = 0;
        ImprimeGraficaEn(p, pagina, o, estado, grafica);
        o.ranuras[0] = guardada;
        o.cuenta = cuenta;
        o.actual = actual;
    }
    p.end();
    {
        const QSignalBlocker bloqueo(hoja.SSTab1);
        hoja.SSTab1->setCurrentIndex(anterior);
    }
    return true;
}

} // namespace kem
