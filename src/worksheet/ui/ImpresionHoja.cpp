#include "ImpresionHoja.h"

#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "HojaEstudio.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QApplication>
#include <QGroupBox>
#include <QLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kem {

namespace {

DestinoImpresion& destinoPrueba()
{
    static DestinoImpresion d;
    return d;
}

// Renders a tab page of the worksheet into a rectangle of the page, keeping its proportions.
void PintaPestana(QPainter& p, QWidget* pagina, const QRectF& destino)
{
    if (pagina->size().isEmpty())
        return;
    const double escala = qMin(destino.width() / pagina->width(), destino.height() / pagina->height());
    p.save();
    p.translate(destino.topLeft());
    p.scale(escala, escala);
    PintaVectorial(p, pagina);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, 0, pagina->width() - 1, pagina->height() - 1));
    p.restore();
}

void PintaTitulo(QPainter& p, const QRectF& zona, const QString& empresa, const QString& titulo)
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(qMax(8, int(zona.height() * 0.4)));
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(zona, Qt::AlignLeft | Qt::AlignTop, empresa);
    p.drawText(zona, Qt::AlignLeft | Qt::AlignBottom, titulo);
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

QPageLayout::Orientation OrientacionDe(int eleccion)
{
    return eleccion == 1 ? QPageLayout::Portrait : QPageLayout::Landscape;
}

void ImprimeHojaEstudio(HojaEstudio& hoja)
{
    EstadoGlobal& estado = hoja.estado();
    int eleccion = 0;
    const DestinoImpresion& prueba = destinoPrueba();
    if (prueba.eleccion) {
        eleccion = prueba.eleccion;
    } else {
        KemSelTI sel(estado.TipoImpresion, &hoja);
        sel.exec();
        eleccion = sel.Eleccion();
    }
    estado.TipoImpresion = eleccion;
    if (eleccion == 0)
        return;

    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageOrientation(OrientacionDe(eleccion));
    impresora.setDocName(hoja.windowTitle());
    if (!prueba.pdf.isEmpty()) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(prueba.pdf);
    } else {
        QPrintDialog dialogo(&impresora, &hoja);
        if (dialogo.exec() != QDialog::Accepted)
            return;
    }
    const bool vertical = impresora.pageLayout().orientation() == QPageLayout::Portrait;
    if ((eleccion == 1 && !vertical) || (eleccion == 3 && vertical)) {
        Dialogos::Muestra(&hoja, Texto(0, eleccion == 1 ? 24 : 26) + u'\n' + Texto(0, 25), Icono::Aviso);
        return;
    }
    if (!ImprimePaginas(hoja, eleccion, impresora))
        Dialogos::Muestra(&hoja, hoja.objectName() + QStringLiteral(". BImpreForm."), Icono::Aviso);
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
    // Tabs never shown have not been laid out yet: they take the size of the one shown.
    const QSize tamano = hoja.SSTab1->currentWidget()->size();
    const QVector<QWidget*> informe = hoja.PaginasInforme();
    for (QWidget* pagina : informe) {
        if (pagina->isVisible() || tamano.isEmpty())
            continue;
        pagina->resize(tamano);
        if (pagina->layout())
            pagina->layout()->activate();
    }
    auto grafica = [&hoja](LienzoGraf& l) { hoja.DibujaGraficaActual(l); };
    const QString titulo = Texto(9, 49);

    if (eleccion == 1) {
        const double cabecera = pagina.height() * 0.05;
        PintaTitulo(p, QRectF(pagina.left(), pagina.top(), pagina.width(), cabecera), estado.NombreEmpresa,
                    titulo);
        const double alto = (pagina.height() - cabecera) / std::max<qsizetype>(1, informe.size());
        for (int i = 0; i < informe.size(); ++i)
            PintaPestana(
                p, informe[i],
                QRectF(pagina.left(), pagina.top() + cabecera + i * alto, pagina.width(), alto * 0.97));
    } else if (eleccion == 2) {
        ImprimeGraficaEn(p, pagina, estado.OpcImpresion, estado, grafica);
    } else {
        const double cabecera = pagina.height() * 0.06;
        PintaTitulo(p, QRectF(pagina.left(), pagina.top(), pagina.width(), cabecera), estado.NombreEmpresa,
                    titulo);
        const double ancho = pagina.width() / 2.0, alto = (pagina.height() - cabecera) / 2.0;
        const QRectF cuartos[3] = {
            {pagina.left(), pagina.top() + cabecera, ancho * 0.98, alto * 0.97},
            {pagina.left() + ancho, pagina.top() + cabecera, ancho * 0.98, alto * 0.97},
            {pagina.left(), pagina.top() + cabecera + alto, ancho * 0.98, alto * 0.97},
        };
        for (int i = 0; i < std::min<qsizetype>(3, informe.size()); ++i)
            PintaPestana(p, informe[i], cuartos[i]);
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
    hoja.SSTab1->setCurrentIndex(anterior);
    return true;
}

} // namespace kem
