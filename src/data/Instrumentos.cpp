/*
 * Reads and writes instrument and instrument type records through Recordset, and builds the texts,
 * dates and save questions a maintenance window shows. Combo and list texts use fixed-width keys,
 * so the key can be cut back out of a selected item. A whole instrument is saved through
 * EscribeRegistro inside a Transaccion. A study changes only the last date, next date and
 * disposition columns that a PoliticaInstrumento names. It does so in three steps:
 * LeeInstrumentoEstudio, then ActualizacionPorEstudio, then EscribeActualizacion.
 */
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
    // The third argument of leftJustified truncates, so a longer key is cut and the description
    // always begins at position 10. For example, "AB" with "Caliper" gives "AB", six blanks, a
    // blank and "Caliper".
    return clave.leftJustified(8, u' ', true) + u' ' + descripcion;
}

QString ClaveDeTextoTipo(const QString& texto)
{
    // Reverses TextoTipo: "AB       Caliper" gives "AB". A key that TextoTipo cut to 8 characters
    // comes back cut.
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
    // A match returns the stored key, so its case replaces the case that was typed. With no match,
    // the typed key is kept with the caller's text.
    if (rs.EOF_())
        return TextoTipo(clave, textoDesconocido);
    return TextoTipo(rs.Texto(QStringLiteral("TIPO")), rs.Texto(QStringLiteral("DESCR")));
}

FichaTipo LeeFichaTipo(QSqlDatabase db, const QString& tipo)
{
    FichaTipo f;
    const QString clave = tipo.trimmed();
    if (clave.isEmpty())
        return f;
    Recordset rs(db, QStringLiteral("TIPO"));
    rs.Abre({{{QStringLiteral("TIPO"), Comparacion::Como, clave}}, false});
    if (rs.EOF_())
        return f;
    f.existe = true;
    f.descripcion = rs.Texto(QStringLiteral("DESCR")).trimmed();
    // The two-digit suffix builds ATR01 to ATR10 and FUE01 to FUE10, so each list holds ten
    // entries in column order.
    for (int i = 1; i <= 10; ++i) {
        const QString n = QString::number(i).rightJustified(2, u'0');
        f.atributos.append(rs.Texto(QStringLiteral("ATR") + n));
        f.fuentes.append(rs.Texto(QStringLiteral("FUE") + n));
    }
    return f;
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
    // A missing key asks nothing in "Alta" and asks to add it in any other mode. An existing key
    // asks nothing only in "Cambio" on the key the window was opened on.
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
    // The result goes to escrito first and is copied to *guardado only after confirma returns. If
    // EscribeRegistro or confirma throws, the caller's map is left as it was.
    Transaccion tr(db);
    QVariantMap escrito;
    EscribeRegistro(db, QStringLiteral("INST"), QStringLiteral("INSTCLAVE"), campos, cargado,
                    guardado ? &escrito : nullptr, resuelve);
    tr.confirma();
    if (guardado)
        *guardado = escrito;
}

PoliticaInstrumento PoliticaRyR()
{
    // The strings fill the fields in declaration order: last, next, disposition, months, days.
    // indiceDisposicion keeps its default of -1.
    return {QStringLiteral("INSTULKEM"), QStringLiteral("INSTPRKEM"), QStringLiteral("INSTDISPO"),
            QStringLiteral("INSTRKEMM"), QStringLiteral("INSTRKEMD")};
}

PoliticaInstrumento PoliticaCalibracion()
{
    return {QStringLiteral("INSTULCAL"), QStringLiteral("INSTPRCAL"), QStringLiteral("INSTDISPC"),
            QStringLiteral("INSTRCALM"), QStringLiteral("INSTRCALD")};
}

FichaInstrumento LeeFichaInstrumento(QSqlDatabase db, const QString& clave)
{
    FichaInstrumento f;
    // The key is cut to 15 characters, the width TextoInstrumento pads to. A whole list item can
    // therefore be passed in, and only its key part is looked up.
    const QString k = clave.left(15).trimmed();
    if (k.isEmpty())
        return f;
    Recordset rs(db, QStringLiteral("INST"));
    rs.Abre({{{QStringLiteral("INSTCLAVE"), Comparacion::Como, k}}, false});
    if (rs.EOF_())
        return f;
    f.existe = true;
    f.clave = rs.Texto(QStringLiteral("INSTCLAVE"));
    f.descripcion = rs.Texto(QStringLiteral("INSTDESCR"));
    f.serie = rs.Texto(QStringLiteral("INSTSERIE"));
    f.conexion = rs.Texto(QStringLiteral("INSTCONEX"));
    // The port is converted through double and truncated to int, so a null value gives 0.
    f.puerto = int(rs.Valor(QStringLiteral("INSTPUERT")).toDouble());
    f.asignado = rs.Texto(QStringLiteral("INSTASIGN"));
    f.ubicacion = rs.Texto(QStringLiteral("INSTLOCAL"));
    f.tipo = rs.Texto(QStringLiteral("INSTCLASI"));
    return f;
}

QString TextoInstrumento(const FichaInstrumento& f)
{
    // left then leftJustified make the key exactly 15 characters wide, so LeeFichaInstrumento
    // reads it back from the item.
    return f.clave.left(15).leftJustified(15, u' ') + u' ' + f.descripcion + u' ' + f.serie;
}

QStringList ElementosInstrumento(QSqlDatabase db)
{
    Recordset rs(db, QStringLiteral("INST"));
    rs.Abre();
    QStringList r;
    for (rs.Primero(); !rs.EOF_(); rs.Siguiente()) {
        FichaInstrumento f;
        f.clave = rs.Texto(QStringLiteral("INSTCLAVE"));
        f.descripcion = rs.Texto(QStringLiteral("INSTDESCR"));
        f.serie = rs.Texto(QStringLiteral("INSTSERIE"));
        r.append(TextoInstrumento(f));
    }
    return r;
}

namespace {
Filtro filtroInstrumento(const QString& clave)
{
    // Unlike LeeFichaInstrumento, the key is only trimmed here, not cut to 15 characters.
    return {{{QStringLiteral("INSTCLAVE"), Comparacion::Como, clave.trimmed()}}, false};
}
} // namespace

InstrumentoEstudio LeeInstrumentoEstudio(QSqlDatabase db, const QString& clave,
                                         const PoliticaInstrumento& politica)
{
    InstrumentoEstudio r;
    r.politica = politica;
    if (clave.trimmed().isEmpty())
        return r;
    Recordset rs(db, QStringLiteral("INST"));
    rs.Abre(filtroInstrumento(clave));
    if (rs.EOF_())
        return r;
    r.existe = true;
    r.clave = rs.Texto(QStringLiteral("INSTCLAVE"));
    const QVariant u = rs.Valor(politica.campoUltimo);
    // The stored last date may come back as a date-time or as a date, and both become a QDate. A
    // null value gives an invalid date.
    r.ultimoEstudio = u.typeId() == QMetaType::QDateTime ? u.toDateTime().date() : u.toDate();
    r.meses = rs.Valor(politica.campoMeses).toDouble();
    r.dias = rs.Valor(politica.campoDias).toDouble();
    return r;
}

ActualizacionInstrumento ActualizacionPorEstudio(const InstrumentoEstudio& inst, const QDate& fecha,
                                                 const QString& disposicion)
{
    // The next date is counted from the new study date, not from the instrument's previous last
    // date.
    return {inst.clave, fecha, Futuro(fecha, inst.meses, inst.dias), disposicion.trimmed(), inst.politica};
}

bool EscribeActualizacion(QSqlDatabase db, const ActualizacionInstrumento& a)
{
    Recordset ri(db, QStringLiteral("INST"));
    ri.Abre(filtroInstrumento(a.clave));
    if (ri.EOF_())
        return false;
    ri.Pon(a.politica.campoUltimo, a.ultimo);
    // An invalid next date is stored as null.
    ri.Pon(a.politica.campoProximo, a.proximo.isValid() ? QVariant(a.proximo) : QVariant());
    ri.Pon(a.politica.campoDisposicion, a.disposicion);
    // Only the three columns put above are marked as changed, so the UPDATE sets just those. It
    // matches the row on the key as it was read.
    ri.Actualiza();
    return true;
}

} // namespace kem
