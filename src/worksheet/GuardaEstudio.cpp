#include "GuardaEstudio.h"

#include "BaseDatos.h"
#include "Fechas.h"
#include "Recordset.h"
#include "Textos.h"

namespace kem {

bool ExisteRegistro(QSqlDatabase db, const QString& tabla, const QString& campoClave, const QVariant& clave)
{
    Recordset rs(db, tabla);
    rs.Abre(Filtro::Clave(campoClave, clave));
    return !rs.EOF_();
}

bool GuardaEstudio(QSqlDatabase db, const QString& tabla, const QString& campoClave,
                   const CamposRegistro& campos, const std::optional<ActualizacionInstrumento>& inst,
                   const std::optional<QVariantMap>& cargado, QVariantMap* guardado, FusionEstudio* fusion)
{
    const auto esResultado = [&](const QString& columna) {
        return fusion && fusion->resultados.contains(columna, Qt::CaseInsensitive);
    };
    CamposRegistro entradas, resultados;
    for (const auto& c : campos)
        (esResultado(c.first) ? resultados : entradas).append(c);
    std::optional<ActualizacionInstrumento> actualizacion = inst;
    bool tomoSuyos = false;
    // The results follow the record as stored: those of this worksheet when it is what it shows,
    // else computed again from the merge.
    const CamposDerivados derivados = [&](const QVariantMap& fusionado, bool suyos) {
        tomoSuyos = suyos;
        if (!suyos)
            return resultados;
        CamposRegistro r;
        if (fusion && fusion->recalcula) {
            const ResultadoEstudio calculo = fusion->recalcula(fusionado);
            if (actualizacion)
                actualizacion->disposicion =
                    (fusion->disposicion ? fusion->disposicion(fusionado, calculo) : calculo.Diagnostico())
                        .trimmed();
            r = calculo.guardados;
        }
        for (const auto& [columna, valor] : resultados) {
            bool esta = false;
            for (const auto& c : r)
                esta = esta || c.first.compare(columna, Qt::CaseInsensitive) == 0;
            if (!esta)
                r.append({columna, QVariant()});
        }
        return r;
    };

    Transaccion tr(db);
    QVariantMap escrito;
    EscribeRegistro(db, tabla, campoClave, entradas, cargado, guardado ? &escrito : nullptr,
                    fusion ? fusion->resuelve : ResuelveConflictos::Pregunta, derivados);
    bool instrumento = true;
    if (actualizacion) {
        // Deleted since the worksheet read it: the study is kept, the caller says so.
        instrumento = EscribeActualizacion(db, *actualizacion);
    }
    tr.confirma();
    if (guardado)
        *guardado = escrito;
    if (fusion)
        fusion->tomoSuyos = tomoSuyos;
    return instrumento;
}

QString AvisoNoGuardado(const QString& hoja, const QString& motor, const ErrorDatos& e)
{
    QString texto = hoja + QStringLiteral(". BGuardar.\n\n") + motor + u'\n' + QString::number(e.numero()) +
                    QStringLiteral(".- ") + e.descripcion() + QStringLiteral("\n\n");
    if (e.numero() == kErrRegistroBloqueado)
        texto += Texto(0, 67) + u'\n';
    else if (e.numero() == kErrSoloLectura)
        texto += Texto(0, 68) + u'\n';
    return texto + Texto(0, 66);
}

CamposRegistro CamposEstudio(const DefinicionHoja& def, const EntradaHoja& cabecera,
                             const QString& instrumento, const QDate& fecha, const CamposRegistro& resultados,
                             const CamposRegistro& lecturas)
{
    CamposRegistro campos;
    campos.append({def.campoClave, cabecera.Texto(0)});
    for (const CampoCabecera& c : def.cabecera) {
        if (c.indice == 0 || c.campo.isEmpty())
            continue;
        const QString t = cabecera.Texto(c.indice);
        campos.append({c.campo, c.nuloSiVacio && t.trimmed().isEmpty() ? QVariant() : QVariant(t)});
    }
    if (!def.campoMetodo.isEmpty())
        campos.append({def.campoMetodo, def.metodo});
    campos.append({def.campoInstr, instrumento.left(15).trimmed()});
    campos.append({def.campoFecha, fecha});
    return campos + resultados + lecturas;
}

} // namespace kem
