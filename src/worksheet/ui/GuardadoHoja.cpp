#include "GuardadoHoja.h"

#include "Dialogos.h"
#include "ErrorDatos.h"
#include "Filtro.h"
#include "Formatos.h"
#include "Instrumentos.h"
#include "Textos.h"

#include <QApplication>

namespace kem {

GuardadoHoja::GuardadoHoja(QWidget* ventana, QSqlDatabase db, const DefinicionHoja& def)
    : ventana_(ventana), db_(std::move(db)), def_(def)
{
}

void GuardadoHoja::Cargado(const QVariantMap& registro, const QString& clave)
{
    cargado_ = registro;
    claveCargada_ = clave;
}

std::optional<ActualizacionInstrumento> GuardadoHoja::actualizacion(const EstudioAGuardar& e,
                                                                    bool sinResultados) const
{
    if (!def_.instrumento)
        return std::nullopt;
    const InstrumentoEstudio inst = LeeInstrumentoEstudio(db_, e.instrumento.left(15), *def_.instrumento);
    bool cambia = inst.existe;
    if (inst.existe && inst.ultimoEstudio.isValid() && inst.ultimoEstudio > e.fecha) {
        const QString pregunta = Texto(0, 21) + FormatoFecha(e.fecha) + Texto(0, 22) +
                                 FormatoFecha(inst.ultimoEstudio) + QStringLiteral(").\n") + Texto(0, 23);
        cambia = Dialogos::Muestra(ventana_, pregunta, Icono::Pregunta, QMessageBox::Yes | QMessageBox::No,
                                   QMessageBox::Yes) != QMessageBox::Yes;
    }
    if (!cambia || sinResultados)
        return std::nullopt;
    const QString disposicion = def_.instrumento->indiceDisposicion >= 0
                                    ? e.entrada.Texto(def_.instrumento->indiceDisposicion)
                                    : e.resultado.Diagnostico();
    return ActualizacionPorEstudio(inst, e.fecha, disposicion);
}

GuardadoHoja::Fin GuardadoHoja::Guarda(const EstudioAGuardar& e, const QString& modo,
                                       const QString& claveApertura,
                                       const std::function<ResultadoEstudio(const QVariantMap&)>& recalcula,
                                       const std::function<void(const QString&)>& recarga)
{
    const QString& numero = e.numero;
    bool instrumento = true;
    // Results not computed (a blank reading, a divisor not above 0) are saved null and leave the
    // instrument as it is. Where a study only names its instrument, a divisor divides one result of
    // several, and the others stand.
    const bool sinResultados = !e.resultado.calculable ||
                               (def_.instrumento && !def_.DivisoresNoPositivos(e.entrada.texto1).isEmpty());
    try {
        const bool existe = ExisteRegistro(db_, def_.tabla, def_.campoClave, numero);
        // Compared at save: the record this window loaded or saved; else none, unless the user agreed
        // below to replace it.
        std::optional<QVariantMap> cargado = QVariantMap();
        if (cargado_ && numero == claveCargada_)
            cargado = cargado_;
        switch (PreguntaAlGuardar(modo, existe, numero, claveApertura)) {
        case PreguntaGuardado::Ninguna:
            break;
        case PreguntaGuardado::Agregar:
            if (Dialogos::Muestra(ventana_,
                                  numero + u'\n' + Texto(0, 9) + QStringLiteral("\n\n") + Texto(0, 10),
                                  Icono::Pregunta, QMessageBox::Ok | QMessageBox::Cancel,
                                  QMessageBox::Ok) != QMessageBox::Ok)
                return Fin::NoGuardado;
            cargado = QVariantMap(); // agreed to add it: none may appear meanwhile
            break;
        case PreguntaGuardado::Reemplazar:
            if (Dialogos::Muestra(ventana_,
                                  numero + u'\n' + Texto(0, 11) + QStringLiteral("\n\n") + Texto(0, 12),
                                  Icono::Pregunta, QMessageBox::Ok | QMessageBox::Cancel,
                                  QMessageBox::Ok) != QMessageBox::Ok)
                return Fin::NoGuardado;
            if (numero != claveCargada_)
                cargado.reset();
            break;
        }

        // The instrument: asked before anything is written, so the save stays one transaction.
        const std::optional<ActualizacionInstrumento> act = actualizacion(e, sinResultados);
        const CamposRegistro campos = e.campos() + e.resultado.guardados;
        QVariantMap guardado;
        FusionEstudio fusion;
        for (const auto& c : e.resultado.guardados)
            fusion.resultados.append(c.first);
        fusion.recalcula = recalcula;
        // A disposition typed in a field follows that field as the merge stores it.
        if (const CampoCabecera* campo =
                def_.instrumento ? def_.Campo(def_.instrumento->indiceDisposicion) : nullptr)
            fusion.disposicion = [columna = campo->campo](const QVariantMap& registro,
                                                          const ResultadoEstudio&) {
                for (auto i = registro.cbegin(); i != registro.cend(); ++i)
                    if (i.key().compare(columna, Qt::CaseInsensitive) == 0)
                        return TextoDeValor(i.value());
                return QString();
            };
        const FinGuardado fin = GuardaComparando(ventana_, numero, [&](ResuelveConflictos resuelve) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            fusion.resuelve = resuelve;
            instrumento =
                GuardaEstudio(db_, def_.tabla, def_.campoClave, campos, act, cargado, &guardado, &fusion);
        });
        // Merged with another user's values: shown as stored, so the next save starts from them.
        if (fin == FinGuardado::Recargar || (fin == FinGuardado::Escrito && fusion.tomoSuyos))
            recarga(numero);
        if (fin != FinGuardado::Escrito)
            return Fin::NoGuardado;
        cargado_ = guardado;
        claveCargada_ = numero;
    } catch (const ErrorDatos& x) {
        // The save is one transaction: whatever failed, nothing was written.
        Dialogos::Muestra(ventana_,
                          AvisoNoGuardado(def_.nombre,
                                          db_.driverName() == u"QPSQL" ? QStringLiteral("PostgreSQL")
                                                                       : QStringLiteral("SQLite"),
                                          x),
                          Icono::Aviso);
        return Fin::NoGuardado;
    }
    if (sinResultados)
        Dialogos::Muestra(ventana_, Texto(0, 171), Icono::Informacion);
    else if (!instrumento)
        Dialogos::Muestra(ventana_, Texto(0, 69), Icono::Informacion);
    return Fin::Guardado;
}

} // namespace kem
