#include "Instrumentos.h"

#include "BaseDatos.h"
#include "Fechas.h"
#include "Formatos.h"
#include "Recordset.h"

namespace kem {

double ValorTexto(const QString& texto)
{
    const QString t = texto.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool punto = false;
    while (i < t.size() && (t[i].isDigit() || (t[i] == u'.' && !punto))) {
        punto = punto || t[i] == u'.';
        ++i;
    }
    return t.left(i).toDouble();
}

QString TextoTipo(const QString& clave, const QString& descripcion)
{
    return clave.leftJustified(8, u' ', true) + u' ' + descripcion;
}

QString ClaveDeTextoTipo(const QString& texto)
{
    return texto.left(8).trimmed();
}

QStringList ElementosTipo(QSqlDatabase db)
{
    Recordset rs(db, QStringLiteral("TIPO"));
    rs.Abre();
    QStringList r;
    for (rs.Primero(); !rs.EOF_(); rs.Siguiente())
        r.append(TextoTipo(rs.Texto(QStringLiteral("TIPO")), rs.Texto(QStringLiteral("DESCR"))));
    return r;
}

QString TraeTipoDescr(QSqlDatabase db, const QString& textoCombo, const QString& textoDesconocido)
{
    const QString clave = ClaveDeTextoTipo(textoCombo);
    if (clave.isEmpty())
        return {};
    Recordset rs(db, QStringLiteral("TIPO"));
    // Literal comparison without regard to case: wildcards typed in the key match nothing else.
    rs.Abre({{{QStringLiteral("TIPO"), Comparacion::Como, clave}}, false});
    if (rs.EOF_())
        return TextoTipo(clave, textoDesconocido);
    return TextoTipo(rs.Texto(QStringLiteral("TIPO")), rs.Texto(QStringLiteral("DESCR")));
}

QString ProximaFecha(const QDate& ultima, const QString& meses, const QString& dias)
{
    return FormatoFecha(Futuro(ultima, ValorTexto(meses), ValorTexto(dias)));
}

QVariant FechaDeCaja(const QString& texto)
{
    const QDate f = LeeFecha(texto);
    return f.isValid() ? QVariant(f) : QVariant();
}

PreguntaGuardado PreguntaAlGuardar(const QString& modo, bool existe, const QString& clave,
                                   const QString& claveOriginal)
{
    const bool alta = modo == u"Alta";
    if (!existe)
        return alta ? PreguntaGuardado::Ninguna : PreguntaGuardado::Agregar;
    if (modo == u"Cambio" && clave == claveOriginal)
        return PreguntaGuardado::Ninguna;
    // "Alta" on an existing key, or "Cambio" moved onto another instrument's key.
    return PreguntaGuardado::Reemplazar;
}

bool ExisteInstrumento(QSqlDatabase db, const QString& clave)
{
    Recordset rs(db, QStringLiteral("INST"));
    rs.Abre(Filtro::Clave(QStringLiteral("INSTCLAVE"), clave));
    return !rs.EOF_();
}

void GuardaInstrumento(QSqlDatabase db, const CamposInstrumento& campos,
                       const std::optional<QVariantMap>& cargado, QVariantMap* guardado,
                       ResuelveConflictos resuelve)
{
    Transaccion tr(db);
    QVariantMap escrito;
    EscribeRegistro(db, QStringLiteral("INST"), QStringLiteral("INSTCLAVE"), campos, cargado,
                    guardado ? &escrito : nullptr, resuelve);
    tr.confirma();
    if (guardado)
        *guardado = escrito;
}

} // namespace kem
