#include "ColaCaptura.h"

#include "Hoja.h"
#include "Textos.h"

#include <QStringList>

namespace kem {

bool ColaCaptura::NumeroInutilizable(const QString& texto)
{
    ClaseLectura clase = ClaseLectura::Vacia;
    LeeLectura(texto, clase);
    return clase == ClaseLectura::FueraDeRango;
}

bool ColaCaptura::Recibe(const QString& valor, bool columnaUno)
{
    if (NumeroInutilizable(valor)) {
        rejilla_.pita();
        ++rechazosHoja_;
        ultimoRechazo_ = valor.trimmed() + QStringLiteral(": ") + Texto(0, 70);
        return false;
    }
    // Nothing overtakes what waits.
    if (!pendientes_.isEmpty() || !rejilla_.disponible()) {
        pendientes_.append({valor, columnaUno});
        return true;
    }
    return coloca(valor, columnaUno);
}

void ColaCaptura::ColocaPendientes()
{
    while (!pendientes_.isEmpty() && rejilla_.disponible()) {
        const Pendiente l = pendientes_.takeFirst();
        coloca(l.valor, l.columnaUno);
    }
}

int ColaCaptura::SiguienteVacia(int pasos, int desde, const std::function<bool(int paso)>& porLlenar)
{
    for (int i = 0; i < pasos; ++i) {
        const int paso = (qBound(1, desde, pasos) - 1 + i) % pasos + 1;
        if (porLlenar(paso))
            return paso;
    }
    return 0;
}

bool ColaCaptura::VaASiguienteVacia(int desde)
{
    const int paso = SiguienteVacia(rejilla_.pasos(), desde, rejilla_.porLlenar);
    if (paso == 0)
        return false;
    rejilla_.irA(paso);
    return true;
}

bool ColaCaptura::coloca(const QString& valor, bool columnaUno)
{
    // Column 1 of the current row takes the value as it is; the cursor stays.
    if (columnaUno)
        return rejilla_.columnaUno(valor);
    // The cell under the cursor takes it when it is empty or the user put the cursor there;
    // otherwise the next empty cell of the order does, and with none the grid is full.
    const RejillaCaptura::Cursor c = rejilla_.cursor();
    if (c == RejillaCaptura::Cursor::FueraDeLecturas || (!navegado_ && c == RejillaCaptura::Cursor::Llena)) {
        if (!VaASiguienteVacia(rejilla_.paso())) {
            ++rechazadas_;
            rejilla_.pita();
            return false;
        }
    }
    if (!rejilla_.escribe(valor))
        return false;
    navegado_ = false;
    rechazadas_ = 0;
    VaASiguienteVacia(rejilla_.paso());
    return true;
}

bool ColaCaptura::CambiaInstrumento(const QString& instrumento, bool conConexion)
{
    // What waits from one instrument is never placed in a study of another; an instrument
    // without a connection has its port closed and nothing waits for it.
    if (instrumento == instrumento_ && conConexion)
        return false;
    descartadas_ = int(pendientes_.size());
    instrDescartadas_ = instrumento_;
    pendientes_.clear();
    rechazosPuerto_ = rechazosHoja_ = 0;
    ultimoRechazo_.clear();
    instrumento_ = instrumento;
    return true;
}

void ColaCaptura::PonRechazosPuerto(int rechazos, const QString& ultimo)
{
    rechazosPuerto_ = rechazos;
    if (!ultimo.isEmpty())
        ultimoRechazo_ = ultimo;
}

QString ColaCaptura::Estado() const
{
    QStringList partes;
    if (!pendientes_.isEmpty())
        partes << QString::number(pendientes_.size()) + u' ' + Texto(0, 48);
    if (descartadas_ > 0)
        partes << QString::number(descartadas_) + u' ' + Texto(3, 24) + u' ' + instrDescartadas_ + u' ' +
                      Texto(3, 25);
    if (Rechazos() > 0)
        partes << QString::number(Rechazos()) + u' ' + Texto(3, 23);
    if (rechazadas_ > 0)
        partes << QString::number(rechazadas_) + u' ' + Texto(0, 49);
    return partes.join(QStringLiteral("; "));
}

QString ColaCaptura::Detalle() const
{
    const QString estado = Estado();
    return Rechazos() > 0 && !ultimoRechazo_.isEmpty()
               ? estado + QStringLiteral(". ") + Texto(3, 26) + u' ' + ultimoRechazo_.trimmed()
               : estado;
}

QString ColaCaptura::Etiqueta() const
{
    const QString estado = Estado();
    return estado.isEmpty() ? etiquetaPuerto_ : etiquetaPuerto_ + u'\n' + estado;
}

QString ColaCaptura::EtiquetaDetallada() const
{
    const QString detalle = Detalle();
    return detalle.isEmpty() ? etiquetaPuerto_ : etiquetaPuerto_ + u'\n' + detalle;
}

} // namespace kem
