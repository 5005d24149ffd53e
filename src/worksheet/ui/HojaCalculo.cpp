// The computation of a worksheet and what shows it: results, charts.
#include "HojaEstudio.h"

#include "CuadroGrafica.h"
#include "Dialogos.h"
#include "ErrorDatos.h"
#include "EstadoGlobal.h"
#include "Formatos.h"
#include "GuardadoHoja.h"
#include "ImpresionHoja.h"
#include "Instrumentos.h"
#include "KemColor.h"
#include "ParteCabecera.h"
#include "ParteGrafica.h"
#include "ParteRejilla.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "Textos.h"
#include "Ventanas.h"

#include <climits>
#include <cmath>
#include <exception>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kem {

namespace {

// Sets the wait cursor for as long as the object lives. The destructor restores it even when the
// computation throws out to Protege, and since override cursors stack, each object undoes only its
// own.
class CursorEspera
{
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Computes a stored record, given as column values, without touching the shown worksheet. Header
// texts come from the record and counts from those texts. Each grid is built in a new array from a
// design of its own, then passed to the same computation Recalcular uses. Without otroDiseno the
// result is empty.
ResultadoEstudio HojaEstudio::calculaRegistro(const QVariantMap& registro) const
{
    if (!piezas_.otroDiseno)
        return {};
    // Columns are matched ignoring case by a linear scan; a column the record lacks reads as a
    // null QVariant, so its field or cell comes out empty.
    const auto valor = [&registro](const QString& campo) {
        for (auto i = registro.cbegin(); i != registro.cend(); ++i)
            if (i.key().compare(campo, Qt::CaseInsensitive) == 0)
                return i.value();
        return QVariant();
    };
    const DefinicionHoja& def = piezas_.definicion;
    EntradaHoja entrada;
    for (const CampoCabecera& c : def.cabecera)
        entrada.texto1.insert(c.indice, c.campo.isEmpty() ? Texto1(c.indice) : TextoDeValor(valor(c.campo)));
    entrada.rutaConfig = estado_.RutaConfig;
    // The counts as the header of that record gives them, within their limits.
    const auto cuenta = [&](int indice) {
        // An index that is not a field of the definition counts 1. Otherwise the typed number is
        // bounded when there is a maximum: min 2 and max 2 gives 2 whatever is typed; min 1 and
        // max 10 turns 15 into 10; a maximum of 0 leaves it as typed.
        if (!def.Campo(indice))
            return 1;
        int v = CuentaTecleada(entrada.Texto(indice));
        if (const CuentaCabecera* c = def.Cuenta(indice); c && c->maximo > 0)
            v = c->minimo == c->maximo ? c->minimo : qBound(c->minimo, v, c->maximo);
        return v;
    };
    const CuentasHoja cuentas{cuenta(def.indiceOperadores), cuenta(def.indicePartes),
                              cuenta(def.indiceIntentos)};
    // The same order holds for the main array and each further grid: sized for the counts,
    // readings loaded from the record's columns, then adjusted to the counts.
    const std::unique_ptr<DisenoRejilla> diseno = piezas_.otroDiseno();
    ArregloCeldas celdas;
    diseno->Dimensiona(celdas, cuentas);
    diseno->CargaLecturas(celdas, valor);
    diseno->Ajusta(celdas, cuentas);
    for (const RejillaParte& r : piezas_.rejillas) {
        const std::unique_ptr<DisenoRejilla> d = r.diseno();
        ArregloCeldas& otras = entrada.rejillas[r.nombre];
        d->Dimensiona(otras, cuentas);
        d->CargaLecturas(otras, valor);
        d->Ajusta(otras, cuentas);
    }
    Criterios criterios;
    // A criteria file that cannot be read leaves calcula without criteria (nullptr), while
    // BaseVigente still gets the error.
    const ErrorArchivo e = LeeCriteriosDe(estado_, criterios);
    return piezas_.calcula(celdas, entrada, e.hay() ? nullptr : &criterios,
                           BaseVigente(estado_, criterios, e));
}

// Each part adds its own fields to one entry, in the order of partes_, header first.
EntradaHoja HojaEstudio::Entrada() const
{
    EntradaHoja e;
    e.rutaConfig = estado_.RutaConfig;
    for (const ParteHoja* p : partes_)
        p->Entrada(e);
    return e;
}

// The label is kept in etiquetas under its name, so the results' texts, backgrounds and text
// colours keyed by that name reach it; a second box of the same name takes the entry.
QLabel* HojaEstudio::CajaResultado(const QString& nombre, QWidget* padre, int anchoTwips,
                                   Qt::Alignment alineacion)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(alineacion);
    l->setMinimumWidth(Twips(anchoTwips));
    l->setAutoFillBackground(true);
    etiquetas[nombre] = l;
    return l;
}

void HojaEstudio::ColocaDiagnostico(QBoxLayout* v, QWidget* pagina)
{
    Diagnostico->setParent(pagina);
    Diagnostico->setFrameShape(QFrame::Panel);
    Diagnostico->setFrameShadow(QFrame::Sunken);
    Diagnostico->setMinimumHeight(Twips(500));
    v->addWidget(Diagnostico);
}

void HojaEstudio::Recalcular()
{
    Protege(QStringLiteral("Recalcular"), [this] {
        const CuentasHoja cuentas = Cuentas();
        const CuentasHoja dispuestas = rejilla_->Diseno().Dispuestas();
        // The main grid is laid out again only when operators or attempts differ from its layout;
        // a change of parts alone leaves it. Further grids compare all three counts.
        if (dispuestas.operadores != cuentas.operadores || dispuestas.intentos != cuentas.intentos)
            rejilla_->Ajusta(cuentas);
        for (ParteRejilla* r : std::as_const(otrasRejillas_))
            if (!(r->Diseno().Dispuestas() == cuentas))
                r->Ajusta(cuentas);
        Criterios criterios;
        const ErrorArchivo e = LeeCriteriosDe(estado_, criterios);
        {
            // The wait cursor covers only the computation: it is restored before muestraCalculo
            // shows any box.
            CursorEspera espera;
            const EntradaHoja entrada = Entrada();
            resultado_ = piezas_.calcula(rejilla_->Celdas(), entrada, e.hay() ? nullptr : &criterios,
                                         BaseVigente(estado_, criterios, e));
            // The header computed with is kept; guarda computes again when the header shown
            // differs from it.
            cabeceraCalculada_ = entrada.texto1;
        }
        muestraCalculo(e);
    });
}

void HojaEstudio::muestraCalculo(const ErrorArchivo& criterios)
{
    const ResultadoEstudio& r = resultado_;
    // The warnings of a computation, shown under this worksheet's name; the same ones again
    // (entering the readings tab) are not repeated unless the user asks for the computation.
    QVector<AvisoCalculo> avisos;
    // Blank cells are said only once some reading is in: a new study starts blank.
    const int lecturas =
        r.celdasLectura > 0 ? r.celdasLectura : r.cuentas.operadores * r.cuentas.partes * r.cuentas.intentos;
    if (!r.lecturasVacias.isEmpty() && r.lecturasVacias.size() < lecturas)
        avisos << Texto(0, 17) + u'\n' + ListaCeldas(r.lecturasVacias);
    if (!r.lecturasNoNumericas.isEmpty())
        avisos << Texto(0, 51) + u'\n' + ListaCeldas(r.lecturasNoNumericas);
    avisos += r.avisos;
    // A criteria file that is only absent (kErrNoEncontrado) gives no warning; any other error of
    // it does.
    if (criterios.hay() && criterios.numero != kErrNoEncontrado)
        avisos << AvisoCalculo(criterios.descripcion, criterios.numero);
    // The list is remembered whether shown or not, so an unchanged list stays silent until the
    // button sets calculoPedido_.
    if (calculoPedido_ || avisos != avisosMostrados_)
        for (const AvisoCalculo& aviso : avisos)
            Dialogos::Muestra(this, TextoAviso(aviso, objectName()), Icono::Aviso);
    avisosMostrados_ = avisos;
    if (r.decimalesCorregidos)
        PonTexto1(piezas_.definicion.indiceDecimales, *r.decimalesCorregidos);

    rejilla_->MuestraCalculo(r.cuentas);
    for (ParteRejilla* o : std::as_const(otrasRejillas_))
        o->MuestraCalculo(r.cuentas);

    for (auto it = r.etiquetas.cbegin(); it != r.etiquetas.cend(); ++it) {
        // Keys with no registered label are ignored.
        if (it.key() == u"Diagnostico")
            Diagnostico->setText(it.value());
        else if (QLabel* l = etiquetas.value(it.key()))
            l->setText(it.value());
    }

    const QPalette normal = QApplication::palette();
    for (auto it = r.fondos.cbegin(); it != r.fondos.cend(); ++it) {
        QLabel* l = etiquetas.value(it.key());
        if (!l)
            continue;
        QPalette p = l->palette();
        // A background given sets that colour with black text; none puts both back to the
        // application palette, undoing an earlier colour.
        p.setColor(QPalette::Window, *it ? QColor::fromRgb(**it) : normal.color(QPalette::Window));
        p.setColor(QPalette::WindowText, *it ? QColor(Qt::black) : normal.color(QPalette::WindowText));
        l->setPalette(p);
    }
    for (auto it = r.colorTexto.cbegin(); it != r.colorTexto.cend(); ++it) {
        if (QLabel* l = etiquetas.value(it.key())) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, QColor::fromRgb(*it));
            l->setPalette(p);
        }
    }
    // The class colours are light: the disposition is written in them on a dark band.
    QPalette pd = Diagnostico->palette();
    pd.setColor(QPalette::WindowText, r.colorDiagnostico ? QColor::fromRgb(*r.colorDiagnostico)
                                                         : normal.color(QPalette::WindowText));
    pd.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    // The dark band is painted only when a diagnosis colour is given.
    Diagnostico->setAutoFillBackground(r.colorDiagnostico.has_value());
    Diagnostico->setPalette(pd);
}

void HojaEstudio::BCalculo_Click()
{
    Protege(QStringLiteral("BCalculo"), [this] {
        // The cell being typed is committed so the computation sees it. calculoPedido_ makes
        // muestraCalculo show even unchanged warnings; the guard clears it when the block ends,
        // thrown or not.
        Table2->Confirma();
        calculoPedido_ = true;
        const auto fin = qScopeGuard([this] { calculoPedido_ = false; });
        Recalcular();
        PrenderBotones(true);
        Table2->setFocus();
    });
}

bool HojaEstudio::DibujaGraficaActual(LienzoGraf& l) const
{
    return grafica_->Dibuja(l);
}

void HojaEstudio::Redibuja()
{
    Protege(QStringLiteral("Redibuja"), [this] {
        // The colour file is read on each redraw; the same colours, font and warning go to the
        // main chart and every further one.
        const ColoresLeidos leidos =
            LeeJuegoColores(estado_.RutaConfig + kArchivoColores, estado_.JuegoColor);
        // A colour set that cannot be read: the built-in colours, said once under the chart.
        const QString aviso =
            leidos.porOmision ? Texto(0, 71) + QStringLiteral(" (") + leidos.motivo + u')' : QString();
        grafica_->Redibuja(leidos.colores, estado_.FuenteGraf, aviso);
        for (ParteGrafica* g : std::as_const(otrasGraficas_))
            g->Redibuja(leidos.colores, estado_.FuenteGraf, aviso);
    });
}

QImage HojaEstudio::ImagenGrafica(const QSize& tamano) const
{
    return G1->Imagen(tamano);
}

void HojaEstudio::BFuente_Click()
{
    Protege(QStringLiteral("BFuente"), [this] {
        const FuenteGrafica& f = estado_.FuenteGraf;
        QFont inicial(f.nombre.trimmed());
        inicial.setPointSizeF(f.tamano);
        inicial.setBold(f.negrita);
        inicial.setItalic(f.cursiva);
        bool ok = false;
        const QFont elegida = QFontDialog::getFont(&ok, inicial, this, QString(), QFontDialog::ScalableFonts);
        if (!ok)
            return;
        // The chosen font goes into the shared state, its family cut to 25 characters; a cancelled
        // dialog changes nothing.
        estado_.FuenteGraf.nombre = elegida.family().left(25);
        estado_.FuenteGraf.tamano = elegida.pointSizeF();
        estado_.FuenteGraf.negrita = elegida.bold();
        estado_.FuenteGraf.cursiva = elegida.italic();
        Redibuja();
    });
}

void HojaEstudio::BColor_Click()
{
    Protege(QStringLiteral("BColor"), [this] {
        KemColor k(estado_.RutaConfig + kArchivoColores, estado_.JuegoColor, this);
        k.exec();
        Redibuja();
    });
}

EncabezadoDatos HojaEstudio::Encabezado(const QString& titulo) const
{
    // Gathers the heading of charts and print from the shared state, the instrument box's text,
    // header fields and the date.
    EncabezadoDatos e;
    e.titulo = titulo;
    e.empresa = estado_.NombreEmpresa;
    e.instrumento = CInstr->currentText();
    e.producto = Texto1(4);
    e.caracteristica = Texto1(5);
    e.unidades = Texto1(6);
    e.fecha = dtpFecha->date();
    e.numero = Texto1(0);
    return e;
}

} // namespace kem
