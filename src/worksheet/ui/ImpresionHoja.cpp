#include "ImpresionHoja.h"

#include "ImpresorPestana.h"

#include "CuadroGrafica.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Formatos.h"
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

void ImprimeHojaEstudio(HojaImprimible& hoja)
{
    EstadoGlobal& estado = hoja.EstadoImpresion();
    QWidget* ventana = hoja.VentanaImpresion();
    const DisenoImpresion& diseno = hoja.DisenoImpreso();
    // A worksheet that offers one choice prints it without asking; a test's choice stands in for
    // the dialog's.
    const DestinoImpresion& prueba = destinoPrueba();
    const bool unica = diseno.elecciones.size() == 1;
    int eleccion = 0;
    if (prueba.eleccion && diseno.Ofrece(prueba.eleccion)) {
        eleccion = prueba.eleccion;
    } else if (!diseno.elecciones.isEmpty() && (unica || prueba.eleccion)) {
        eleccion = diseno.elecciones.first();
    } else {
        KemSelTI sel(estado.TipoImpresion, ventana);
        sel.exec();
        eleccion = sel.Eleccion();
    }
    // Only a choice among several is remembered for the next print.
    if (!unica)
        estado.TipoImpresion = eleccion;
    if (eleccion == 0)
        return;

    // The printer and paper of the program's printer, in the orientation of the choice.
    QPrinter impresora(QPrinter::HighResolution);
    ComoImpresoraDelPrograma(impresora);
    impresora.setPageOrientation(OrientacionDe(eleccion));
    // A PDF file takes its name from the document: the study number.
    QString nombre = hoja.NombreDocumento().trimmed();
    nombre.replace(QRegularExpression(QStringLiteral(R"([/\\:*?"<>|\s]+)")), QStringLiteral("_"));
    impresora.setDocName(nombre.isEmpty() ? ventana->objectName() : nombre);
    if (!prueba.pdf.isEmpty()) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(prueba.pdf);
        if (!ImprimePaginas(hoja, eleccion, impresora))
            Dialogos::Muestra(ventana, ventana->objectName() + QStringLiteral(". BImpreForm."), Icono::Aviso);
        return;
    }

    // The preview first; its print button opens the print dialog with the orientation already set.
    // A page in the other orientation is not drawn: the warning says why.
    OpcionesImpresion& opciones = estado.OpcImpresion;
    const int ranura = opciones.actual;
    QPrintPreviewDialog vista(&impresora, ventana);
    vista.setWindowTitle(ventana->windowTitle());
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, ventana, [&](QPrinter* destino) {
        hoja.ProtegeImpresion([&] {
            const bool vertical = destino->pageLayout().orientation() == QPageLayout::Portrait;
            if ((eleccion == 1 && !vertical) || (eleccion == 3 && vertical)) {
                Dialogos::Muestra(&vista, Texto(0, eleccion == 1 ? 24 : 26) + u'\n' + Texto(0, 25),
                                  Icono::Aviso);
                return;
            }
            opciones.actual = ranura; // every drawing of the preview starts from the same slot
            if (!ImprimePaginas(hoja, eleccion, *destino))
                Dialogos::Muestra(&vista, ventana->objectName() + QStringLiteral(". BImpreForm."),
                                  Icono::Aviso);
        });
    });
    if (vista.exec() != QDialog::Accepted) {
        opciones.actual = ranura;
        return;
    }
    RecuerdaImpresora(impresora);
}

namespace {

// The pages of one print: the painter on the printer, the worksheet's tabs and page values.
class PaginasHoja
{
public:
    PaginasHoja(HojaImprimible& hoja, QPrinter& impresora, QPainter& p)
        : hoja_(hoja), estado_(hoja.EstadoImpresion()), impresora_(impresora), p_(p),
          pg_(hoja.PaginaImpresa()), pestanas_(hoja.PestanasImpresas())
    {
        const QRectF r = impresora.pageLayout().paintRectPixels(impresora.resolution());
        pagina_ = r.translated(-r.topLeft());
        const DisenoImpresion& d = hoja.DisenoImpreso();
        titulo_ = d.titulo.isEmpty() ? Texto(d.seccionTitulo, d.entradaTitulo) : d.titulo;
        for (int i = 0; i < pestanas_.size(); ++i)
            (pestanas_[i].grafica ? graficas_ : informe_).append(i);
    }

    // Portrait: three rows of tabs to a page, one under the other; from the worksheet's pairing
    // position on, two tabs to a row side by side on a doubled horizontal scale.
    void Informe()
    {
        estado_.OpcImpresion.factorTexto = 0.9;
        const double W = pg_.ancho, H = pg_.alto;
        const EscalaPagina e{QRectF(-pg_.margenIzq, 0, W + pg_.margenIzq, 3.0 * H + pg_.margenSup), pagina_};
        const EscalaPagina doble{QRectF(-pg_.margenIzq, 0, 2.0 * W + pg_.margenIzq, 3.0 * H + pg_.margenSup),
                                 pagina_};
        ImpresorPestana impresor(p_, e, pg_, 0.9, pg_.filaVertical, pg_.columnaVertical);
        ImpresorPestana pareado(p_, doble, pg_, 0.9, pg_.filaVertical, pg_.columnaVertical);
        const int desde = hoja_.DisenoImpreso().pareadasDesde;
        QVector<QVector<int>> filas;
        for (int k = 0; k < informe_.size(); ++k) {
            if (desde >= 0 && k > desde && (k - desde) % 2 == 1)
                filas.last().append(informe_[k]);
            else
                filas.append(QVector<int>{informe_[k]});
        }
        for (int i = 0; i < filas.size() || i == 0; i += 3) {
            if (i > 0)
                impresora_.newPage();
            ImprimeTitulo(p_, e, 8.25, estado_.NombreEmpresa, titulo_);
            for (int k = i; k < std::min<qsizetype>(i + 3, filas.size()); ++k) {
                const double y0 = H * (k - i) + pg_.margenSup;
                const bool pares = desde >= 0 && informe_.indexOf(filas[k].first()) >= desde;
                for (int j = 0; j < filas[k].size(); ++j) {
                    const double x0 = j * W;
                    if (hoja_.DisenoImpreso().cajasVertical)
                        MarcoPestana(p_, pares ? doble : e, pg_, x0, y0);
                    ImprimePestana(pares ? pareado : impresor, filas[k][j], x0, y0);
                }
            }
        }
    }

    // Each chart surface in the next slot of the chart print options.
    void Graficas()
    {
        OpcionesImpresion& o = estado_.OpcImpresion;
        if (graficas_.isEmpty()) // the slot is taken all the same
            ImprimeGraficaEn(p_, pagina_, o, estado_, [](LienzoGraf&) {});
        for (int k = 0; k < graficas_.size(); ++k) {
            const bool vuelta = o.actual + 1 > qBound(1, o.cuenta, 4);
            if (k > 0 && vuelta)
                impresora_.newPage();
            ImprimeGraficaEn(p_, pagina_, o, estado_, dibujo(graficas_[k]));
        }
    }

    // Landscape: the first page as the worksheet's form lays it out (header, readings and results
    // with the first chart in the bottom-right quarter; without a chart the results beside the
    // header and the third tab across the page under both), then the tabs left in the quarters of
    // further pages.
    void Ambos()
    {
        estado_.OpcImpresion.factorTexto = 0.75;
        const double W = pg_.ancho, H = pg_.alto;
        const EscalaPagina e{QRectF(-pg_.margenIzq, 0, 2.0 * W + pg_.margenIzq, 2.0 * H + pg_.margenSup),
                             pagina_};
        ImpresorPestana impresor(p_, e, pg_, 0.75, pg_.filaHorizontal, pg_.columnaHorizontal);
        const bool sinGrafica = graficas_.isEmpty();
        QVector<int> primera = informe_.mid(0, 3);
        if (sinGrafica && primera.size() == 3)
            std::swap(primera[1], primera[2]);
        ImprimeTitulo(p_, e, 7, estado_.NombreEmpresa, titulo_);
        if (hoja_.DisenoImpreso().graficasAparte) {
            for (int k = 0; k < informe_.size(); ++k) {
                if (k > 0 && k % 4 == 0) {
                    impresora_.newPage();
                    ImprimeTitulo(p_, e, 7, estado_.NombreEmpresa, titulo_);
                }
                const QPointF o = Cuarto(k % 4);
                MarcoPestana(p_, e, pg_, o.x(), o.y());
                ImprimePestana(impresor, informe_[k], o.x(), o.y());
            }
            for (int g : std::as_const(graficas_)) {
                impresora_.newPage();
                ImprimeGraficaEn(p_, pagina_, estado_.OpcImpresion, estado_, dibujo(g));
            }
            return;
        }
        for (int i = 0; i < primera.size(); ++i) {
            const QPointF o = Cuarto(i);
            if (sinGrafica && i == 2) {
                p_.setPen(QPen(Qt::black, 0));
                p_.setBrush(Qt::NoBrush);
                p_.drawRect(e.Rect(o.x(), o.y(), 2.0 * W - 60, H - 30));
            } else {
                MarcoPestana(p_, e, pg_, o.x(), o.y());
            }
            ImprimePestana(impresor, primera[i], o.x(), o.y());
        }
        if (!sinGrafica)
            GraficaEnCuarto(graficas_.first(), 3);

        QVector<int> resto;
        for (int i = 0; i < pestanas_.size(); ++i)
            if (!primera.contains(i) && (sinGrafica || i != graficas_.first()))
                resto.append(i);
        for (int k = 0; k < resto.size(); ++k) {
            if (k % 4 == 0) {
                impresora_.newPage();
                ImprimeTitulo(p_, e, 7, estado_.NombreEmpresa, titulo_);
            }
            const int i = resto[k];
            if (pestanas_[i].grafica) {
                GraficaEnCuarto(i, k % 4);
            } else {
                const QPointF o = Cuarto(k % 4);
                MarcoPestana(p_, e, pg_, o.x(), o.y());
                ImprimePestana(impresor, i, o.x(), o.y());
            }
        }
    }

private:
    std::function<void(LienzoGraf&)> dibujo(int i) const
    {
        return [f = pestanas_[i].grafica](LienzoGraf& l) { f(l); };
    }

    // Each tab is selected before it is printed, so it is laid out as on screen (boxes placed by
    // hand included); the tab handlers do not run for it.
    void ImprimePestana(ImpresorPestana& impresor, int i, double x0, double y0)
    {
        hoja_.SeleccionaPestana(i);
        impresor.Imprime(pestanas_[i].pagina, x0, y0);
    }

    // The origin of a quarter of the landscape page (0 top left, 1 top right, 2 bottom left,
    // 3 bottom right), in twips of its scale.
    QPointF Cuarto(int c) const
    {
        return {c % 2 ? double(pg_.ancho) : 0.0, (c / 2 ? double(pg_.alto) : 0.0) + pg_.margenSup};
    }

    // A chart in a quarter of the landscape page through slot 1, which is then put back. In the
    // bottom-right quarter it takes 46 x 44.5 % of the page from (53, 53.5) %; in the others the
    // same place relative to the quarter.
    void GraficaEnCuarto(int i, int c)
    {
        const double anchoPagina = 2.0 * pg_.ancho + pg_.margenIzq,
                     altoPagina = 2.0 * pg_.alto + pg_.margenSup;
        OpcionesImpresion& o = estado_.OpcImpresion;
        const OpcionesImpresion::Ranura guardada = o.ranuras[0];
        const int cuenta = o.cuenta, actual = o.actual;
        o.ranuras[0].margenSup = c / 2 ? 53.5 : 53.5 - 100.0 * pg_.alto / altoPagina;
        o.ranuras[0].alto = 44.5;
        o.ranuras[0].margenIzq = c % 2 ? 53 : 53 - 100.0 * pg_.ancho / anchoPagina;
        o.ranuras[0].ancho = 46;
        o.cuenta = 1;
        o.actual = 0;
        ImprimeGraficaEn(p_, pagina_, o, estado_, dibujo(i));
        o.ranuras[0] = guardada;
        o.cuenta = cuenta;
        o.actual = actual;
    }

    HojaImprimible& hoja_;
    EstadoGlobal& estado_;
    QPrinter& impresora_;
    QPainter& p_;
    const PaginaHoja& pg_;
    const QVector<PestanaImpresa> pestanas_;
    QRectF pagina_;
    QString titulo_;
    QVector<int> informe_;  // the tabs that print their controls
    QVector<int> graficas_; // the chart surfaces
};

} // namespace

bool ImprimePaginas(HojaImprimible& hoja, int eleccion, QPrinter& impresora)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    QPainter p;
    if (!p.begin(&impresora))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int anterior = hoja.PestanaActual();
    // Tabs never shown have not been laid out yet: they take the size of the one shown, or of the
    // tab area of a worksheet never shown at all (kemcalc, tests).
    QWidget* ventana = hoja.VentanaImpresion();
    const bool oculta = !ventana->isVisible();
    if (oculta) { // laid out as on screen without showing it
        ventana->setAttribute(Qt::WA_DontShowOnScreen, true);
        ventana->show();
    }
    const auto ocultaOtraVez = qScopeGuard([ventana, oculta] {
        if (oculta) {
            ventana->hide();
            ventana->setAttribute(Qt::WA_DontShowOnScreen, false);
        }
    });
    {
        PaginasHoja paginas(hoja, impresora, p);
        if (eleccion == 1)
            paginas.Informe();
        else if (eleccion == 2)
            paginas.Graficas();
        else
            paginas.Ambos();
    }
    p.end();
    hoja.SeleccionaPestana(anterior);
    return true;
}

} // namespace kem
