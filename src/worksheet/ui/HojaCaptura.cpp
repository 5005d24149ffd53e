// The instrument of a worksheet and the readings it sends: lookup, port, reading order and the
// capture queue's grid.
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

// One port opener for all worksheets, held in a function-local static; until PonAbridorPuerto sets
// it, TraeInstDescr shows a fixed text instead of a port label.
HojaEstudio::AbridorPuerto& abridorPuerto()
{
    static HojaEstudio::AbridorPuerto f;
    return f;
}

// The key part of an instrument combo text: its first 15 characters.
QString ClaveCombo(const QString& texto)
{
    return texto.left(15);
}

QString ClaveRellena(const QString& clave)
{
    // Cut or padded with spaces to exactly 15 characters: "AB" becomes "AB" and 13 spaces, so what
    // follows starts at one column.
    return clave.left(15).leftJustified(15, u' ');
}

} // namespace

void HojaEstudio::PonAbridorPuerto(AbridorPuerto f)
{
    // Replaces the opener for every worksheet; each uses it at its next instrument lookup.
    abridorPuerto() = std::move(f);
}

// Looks the instrument up by the first 15 characters of the box's text. A known one is shown as
// its record formats it, keyed as typed, with assignment and location in their label. An unknown
// one shows its padded key and a fixed text, and that label is cleared. The queue, port label and
// status then follow.
void HojaEstudio::TraeInstDescr()
{
    Protege(QStringLiteral("TraeInstDescr"), [this] {
        const QString clave = ClaveCombo(CInstr->currentText());
        const FichaInstrumento inst = LeeFichaInstrumento(db_, clave);
        const QString conexion = inst.conexion;
        const int puerto = inst.puerto;
        if (inst.existe) {
            FichaInstrumento mostrada = inst;
            mostrada.clave = clave; // as typed
            CInstr->setEditText(TextoInstrumento(mostrada));
        } else {
            CInstr->setEditText(ClaveRellena(clave) + u' ' + Texto(0, 18));
        }
        if (QLabel* l = Label1.value(piezas_.definicion.indiceUbicacion))
            l->setText(inst.existe
                           ? inst.asignado.trimmed() + QStringLiteral(" / ") + inst.ubicacion.trimmed()
                           : QString());
        // Its entry in the list becomes the current one, or leaving the box would choose it again.
        if (const int i = CInstr->findText(CInstr->currentText()); i >= 0 && i != CInstr->currentIndex()) {
            // Signals are blocked so making the entry current does not run the box's handlers
            // again.
            const QSignalBlocker b(CInstr);
            CInstr->setCurrentIndex(i);
        }
        cabecera_->PonInstrumentoTraido(CInstr->currentText());
        // What waits from one instrument is never placed in a study of another.
        if (cola_.CambiaInstrumento(inst.existe ? inst.clave : clave, !conexion.trimmed().isEmpty())) {
            reintento_->stop();
            Q_EMIT instrumentoCambiado();
        }
        cola_.PonEtiquetaPuerto(abridorPuerto() ? abridorPuerto()(*this, conexion.trimmed(), puerto)
                                                : Texto(0, 19));
        muestraEstadoCaptura();
        InstrumentoTraido(inst);
    });
}

bool HojaEstudio::eventFilter(QObject* o, QEvent* e)
{
    // A click in either half of the readings grid, or a key in either view, marks the cursor as
    // placed by the user; the event is always passed on.
    if ((e->type() == QEvent::MouseButtonPress &&
         (o == Table2->izquierda()->viewport() || o == Table2->derecha()->viewport())) ||
        (e->type() == QEvent::KeyPress && (o == Table2->izquierda() || o == Table2->derecha())))
        cola_.PonNavegado(true);
    return QDialog::eventFilter(o, e);
}

void HojaEstudio::AleaL()
{
    const CuentasHoja c = Cuentas();
    orden_.Sortea(c.operadores, c.partes, c.intentos);
}

void HojaEstudio::MueveCursor()
{
    if (!orden_.HayPaso())
        return;
    const QPoint celda = rejilla_->Diseno().CeldaDePaso(orden_.Actual());
    Table2->PonCelda(celda.x(), celda.y());
}

void HojaEstudio::BAleaPrev_Click()
{
    Protege(QStringLiteral("BAleaPrev"), [this] {
        cola_.PonNavegado(true);
        // At either end of the order it beeps; the cursor is placed on the order's current step
        // either way.
        if (!orden_.Anterior())
            QApplication::beep();
        MueveCursor();
    });
}

void HojaEstudio::BAleaProx_Click()
{
    Protege(QStringLiteral("BAleaProx"), [this] {
        cola_.PonNavegado(true);
        if (!orden_.Siguiente())
            QApplication::beep();
        MueveCursor();
    });
}

bool HojaEstudio::rejillaDisponible() const
{
    // The queue may write only with the readings tab showing, no Dialogos box open, no modal
    // window but this one, and no cell being edited.
    QWidget* modal = QApplication::activeModalWidget();
    return SSTab1->currentWidget() == Pagina(RolPestana::Lecturas) && Dialogos::Abiertos() == 0 &&
           (!modal || modal == this) && !Table2->Editando();
}

RejillaCaptura HojaEstudio::rejillaCaptura()
{
    using Cursor = RejillaCaptura::Cursor;
    // The cell under the cursor as a model index; invalid outside the array.
    auto indice = [this](int fila, int col) {
        // Grid coordinates become model indexes less the array's first row and column: with
        // FilaMin 1 and ColMin 1, row 3 column 2 is index (2, 1).
        ModeloCeldas* m = Table2->modelo();
        return m->index(fila - rejilla_->Celdas().FilaMin(), col - rejilla_->Celdas().ColMin());
    };
    RejillaCaptura r;
    // Each callback captures this and reads the grid and order when the queue calls it, not when
    // built.
    r.disponible = [this] { return rejillaDisponible(); };
    r.pasos = [this] { return int(orden_.Pasos().size()); };
    r.paso = [this] { return orden_.Paso(); };
    r.porLlenar = [this](int paso) {
        // Steps are numbered from 1: step 1 is Pasos()[0].
        const QPoint c = rejilla_->Diseno().CeldaDePaso(orden_.Pasos()[paso - 1]);
        return rejilla_->Diseno().PorLlenar(rejilla_->Celdas(), c.x(), c.y());
    };
    r.irA = [this](int paso) {
        orden_.IrA(paso);
        MueveCursor();
    };
    r.cursor = [this] {
        const int fila = Table2->FilaActual(), col = Table2->ColumnaActual();
        if (fila < rejilla_->Celdas().FilaMin() || fila > rejilla_->Celdas().FilaMax() ||
            !rejilla_->Diseno().Editable(rejilla_->Celdas(), fila, col))
            return Cursor::FueraDeLecturas;
        return rejilla_->Diseno().PorLlenar(rejilla_->Celdas(), fila, col) ? Cursor::PorLlenar
                                                                           : Cursor::Llena;
    };
    r.escribe = [this, indice](const QString& valor) {
        return Table2->modelo()->setData(indice(Table2->FilaActual(), Table2->ColumnaActual()), valor,
                                         Qt::EditRole);
    };
    r.columnaUno = [this, indice](const QString& valor) {
        // Column 1 of the cursor's row; false when that row or column 1 lies outside the array.
        const int fila = Table2->FilaActual();
        if (fila < rejilla_->Celdas().FilaMin() || fila > rejilla_->Celdas().FilaMax() ||
            rejilla_->Celdas().ColMin() > 1 || rejilla_->Celdas().ColMax() < 1)
            return false;
        return Table2->modelo()->setData(indice(fila, 1), valor, Qt::EditRole);
    };
    r.pita = [] { QApplication::beep(); };
    return r;
}

bool HojaEstudio::RecibeLectura(const QString& valor, bool columnaUno)
{
    bool tomada = false;
    Protege(QStringLiteral("RecibeLectura"), [&] {
        // A consultation takes no reading: false is returned, as when a fault is shown.
        if (consulta_)
            return;
        tomada = cola_.Recibe(valor, columnaUno);
        muestraEstadoCaptura();
    });
    return tomada;
}

void HojaEstudio::ColocaPendientes()
{
    // Run by the retry timer and on entering the readings tab; its faults are shown under the name
    // RecibeLectura.
    Protege(QStringLiteral("RecibeLectura"), [this] {
        cola_.ColocaPendientes();
        muestraEstadoCaptura();
    });
}

void HojaEstudio::PonRechazosCaptura(int rechazos, const QString& ultimo)
{
    cola_.PonRechazosPuerto(rechazos, ultimo);
    muestraEstadoCaptura();
}

void HojaEstudio::muestraEstadoCaptura()
{
    // The retry timer runs only while readings wait, and is not restarted while running, so each
    // reading does not reset its 150 ms interval.
    if (cola_.EnEspera() == 0)
        reintento_->stop();
    else if (!reintento_->isActive())
        reintento_->start();
    // The last refusal goes where there is room: under the grid and in the tooltip. A long port
    // error wraps; the whole text on hover.
    Label1[25]->setText(cola_.Etiqueta());
    Label1[25]->setToolTip(cola_.EtiquetaDetallada());
    lblEstadoCaptura->setText(cola_.Detalle());
    lblEstadoCaptura->setVisible(!cola_.Estado().isEmpty());
}

QString HojaEstudio::EstadoCaptura() const
{
    return Label1[25]->text();
}

} // namespace kem
