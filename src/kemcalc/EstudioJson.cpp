#include "EstudioJson.h"

#include "ErrorDatos.h"
#include "Esquema.h"
#include "Hoja.h"
#include "Metodos.h"

#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>

namespace kem {

void FallaKemcalc(const QString& mensaje)
{
    throw ErrorKemcalc{mensaje};
}

namespace {

[[noreturn]] void Falla(const QString& mensaje)
{
    FallaKemcalc(mensaje);
}

QString Comillas(const QString& t)
{
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

int CuentaKemcalc(const RegistroJson& r, const QString& campo, const QString& nombre, int minimo, int maximo)
{
    const QString texto = r.TextoDe(campo);
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        Falla(QStringLiteral("%1 (%2) %3 is not a number").arg(nombre, campo, Comillas(texto)));
    const int n = CuentaTecleada(texto);
    if (n < minimo || n > maximo)
        Falla(QStringLiteral("%1 (%2) %3 out of range %4..%5")
                  .arg(nombre, campo, Comillas(texto))
                  .arg(minimo)
                  .arg(maximo));
    return n;
}

QDate FechaKemcalc(const QString& campo, const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const QDate f = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!f.isValid() || (t.size() > 10 && t[10] != u'T' && t[10] != u' '))
        Falla(QStringLiteral("%1 %2 is not a date (yyyy-MM-dd)").arg(campo, Comillas(t)));
    return f;
}

RegistroJson RegistroJson::Lee(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        Falla(QStringLiteral("not JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject())
        Falla(QStringLiteral("the study must be one JSON object"));
    return DeObjeto(doc.object());
}

RegistroJson RegistroJson::DeObjeto(const QJsonObject& o)
{
    RegistroJson r;
    for (auto i = o.begin(); i != o.end(); ++i)
        r.campos_.insert(i.key().toUpper(), i.value());
    return r;
}

bool RegistroJson::Tiene(const QString& campo) const
{
    const QJsonValue v = campos_.value(campo.toUpper());
    return !v.isUndefined() && !v.isNull();
}

QString RegistroJson::TextoDe(const QString& campo) const
{
    const QJsonValue v = campos_.value(campo.toUpper());
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (v.isUndefined() || v.isNull())
        return {};
    Falla(QStringLiteral("%1 must be a text or a number").arg(campo));
}

QVariant RegistroJson::LecturaDe(const QString& campo, const QString& nombre) const
{
    const QJsonValue v = campos_.value(campo.toUpper());
    if (v.isDouble()) {
        const double x = v.toDouble();
        if (!LecturaAceptable(x))
            Falla(QStringLiteral("reading %1 %2 = %3 is out of range: the results would not be finite")
                      .arg(campo, nombre, QString::number(x, 'g', QLocale::FloatingPointShortest)));
        return x;
    }
    if (v.isUndefined() || v.isNull())
        return {};
    Falla(QStringLiteral("reading %1 is not a number").arg(nombre.isEmpty() ? campo : campo + u' ' + nombre));
}

EncabezadoDatos EncabezadoKemcalc(const RegistroJson& r, const DefinicionHoja& def)
{
    const auto campo = [&](int indice) {
        const CampoCabecera* c = def.Campo(indice);
        return c ? r.TextoDe(c->campo) : QString();
    };
    EncabezadoDatos e;
    e.instrumento = r.TextoDe(def.campoInstr).leftJustified(15, u' ', true) + u' ';
    e.producto = campo(4);
    e.caracteristica = campo(5);
    e.unidades = campo(6);
    e.numero = r.TextoDe(def.campoClave);
    e.fecha = FechaKemcalc(def.campoFecha, r.TextoDe(def.campoFecha));
    return e;
}

const MetodoEstudio& MetodoDelRegistro(const RegistroJson& r)
{
    QString tabla;
    for (const MetodoEstudio& m : Metodos())
        if (tabla.isEmpty() && r.Tiene(m.definicion().campoClave))
            tabla = m.tabla;
    if (tabla.isEmpty())
        for (const MetodoEstudio& m : Metodos())
            if (tabla.isEmpty() && m.porOmision)
                tabla = m.tabla;
    const MetodoEstudio* m = MetodoDeCodigo(tabla, QString());
    // The method column of the table, also when no method of it is taken for a record without a code.
    QString columna;
    for (const MetodoEstudio& otro : Metodos())
        if (columna.isEmpty() && otro.tabla == tabla)
            columna = otro.definicion().campoMetodo;
    QString codigo = m ? m->codigo : QString();
    if (!columna.isEmpty() && r.Tiene(columna)) {
        codigo = r.TextoDe(columna).trimmed().toUpper();
        m = codigo.isEmpty() ? nullptr : MetodoDeCodigo(tabla, codigo);
    }
    if (!m) {
        QStringList codigos;
        for (const MetodoEstudio& otro : Metodos())
            if (otro.tabla == tabla)
                codigos << Comillas(otro.codigo);
        const QString lista = codigos.join(QStringLiteral(", "));
        if (codigo.isEmpty())
            Falla(QStringLiteral("%1 %2: a study of %3 names its method (%4)")
                      .arg(columna,
                           r.Tiene(columna) ? QStringLiteral("is blank") : QStringLiteral("is missing"),
                           tabla, lista));
        Falla(QStringLiteral("unknown method %1 in %2 (%3)").arg(Comillas(codigo), columna, lista));
    }
    if (!m->Disponible()) {
        QStringList disponibles;
        for (const MetodoEstudio& otro : Metodos())
            if (otro.Disponible() && otro.tabla == m->tabla)
                disponibles << otro.codigo;
        QString lista = disponibles.mid(0, disponibles.size() - 1).join(QStringLiteral(", "));
        lista += (lista.isEmpty() ? QString() : QStringLiteral(" and ")) +
                 disponibles.value(disponibles.size() - 1);
        Falla(QStringLiteral("unsupported method %1 (kemcalc evaluates the methods %2)")
                  .arg(Comillas(codigo), lista));
    }
    return *m;
}

EstudioEvaluado Evalua(const RegistroJson& r, const Criterios* criterios, const QString& rutaConfig)
{
    const MetodoEstudio* m = &MetodoDelRegistro(r);
    const DefinicionHoja def = m->definicion();

    // The counts within the limits of the worksheet, in the order of its header.
    CuentasHoja cuentas;
    for (const CuentaCabecera& c : def.cuentas) {
        const CampoCabecera* campo = def.Campo(c.indice);
        if (c.maximo == 0 || !campo)
            continue;
        // A fixed count is the method's, whatever the record says.
        const int n =
            c.minimo == c.maximo ? c.minimo : CuentaKemcalc(r, campo->campo, c.nombre, c.minimo, c.maximo);
        if (c.indice == def.indiceOperadores)
            cuentas.operadores = n;
        else if (c.indice == def.indicePartes)
            cuentas.partes = n;
        else if (c.indice == def.indiceIntentos)
            cuentas.intentos = n;
    }
    EntradaHoja entrada;
    // A field that is not stored (a chart's control) takes its default, as does a null one the
    // worksheet loads with its default.
    for (const CampoCabecera& c : def.cabecera)
        entrada.texto1.insert(c.indice, c.campo.isEmpty() || (c.omisionSiNulo && !r.Tiene(c.campo))
                                            ? c.omision
                                            : r.TextoDe(c.campo));
    entrada.rutaConfig = rutaConfig;
    // A value the results are divided by must be a number above 0, as the worksheet's field demands.
    for (const DivisorCabecera& d : def.DivisoresNoPositivos(entrada.texto1)) {
        const QString campo = def.Campo(d.indice)->campo;
        Falla(QStringLiteral("%1 (%2) %3 is not a number above 0")
                  .arg(d.nombre, campo, Comillas(r.TextoDe(campo))));
    }

    EstudioEvaluado e;
    e.juegoColor = def.juegoColor;
    e.encabezado = EncabezadoKemcalc(r, def);
    std::unique_ptr<DisenoRejilla> diseno = m->diseno();
    diseno->Dimensiona(e.celdas, cuentas);
    // Every reading the grid loads must be a number (or missing): LecturaDe refuses anything else;
    // judgements and joined decisions are texts; a date column of the table is a date or null.
    const TablaEsquema* esquema = TablaKem(def.tabla);
    const auto lee = [&](const DisenoRejilla& d, const QString& campo) -> QVariant {
        const QString nombre = def.nombreCampo ? def.nombreCampo(campo) : QString();
        const ColumnaEsquema* columna = esquema ? esquema->columna(campo) : nullptr;
        if (columna && columna->tipo == TipoColumna::Fecha) {
            const QDate fecha =
                FechaKemcalc(nombre.isEmpty() ? campo : campo + u' ' + nombre, r.TextoDe(campo));
            return fecha.isValid() ? QVariant(fecha) : QVariant();
        }
        return d.LecturasDeTexto() || d.CampoTexto(campo) ? QVariant(r.TextoDe(campo))
                                                          : r.LecturaDe(campo, nombre);
    };
    diseno->CargaLecturas(e.celdas, [&](const QString& campo) { return lee(*diseno, campo); });
    // The further grids, loaded as the readings grid is.
    for (const RejillaParte& p : m->rejillas) {
        const std::unique_ptr<DisenoRejilla> d = p.diseno();
        ArregloCeldas& celdas = entrada.rejillas[p.nombre];
        d->Dimensiona(celdas, cuentas);
        d->CargaLecturas(celdas, [&](const QString& campo) { return lee(*d, campo); });
    }
    const ResultadoEstudio res =
        m->calcula(e.celdas, entrada, criterios, criterios ? criterios->base : kBaseTolerancia);
    if (!res.lecturasVacias.isEmpty())
        Falla(QStringLiteral("the results cannot be computed: blank readings: %1")
                  .arg(res.lecturasVacias.join(QStringLiteral(", "))));
    if (!res.archivoIlegible.isEmpty())
        Falla(
            QStringLiteral("a data file of the settings folder cannot be read: %1").arg(res.archivoIlegible));
    if (!res.lecturasNoNumericas.isEmpty())
        Falla(QStringLiteral("readings that are not numbers: %1").arg(res.lecturasNoNumericas.join(", ")));
    if (!res.calculable && !res.avisos.isEmpty()) {
        // Said as the worksheet says them.
        QStringList avisos;
        for (const AvisoCalculo& a : res.avisos)
            avisos << TextoAviso(a, def.nombre);
        Falla(QStringLiteral("the results cannot be computed: %1").arg(avisos.join(QStringLiteral(" "))));
    }
    if (!res.calculable) {
        // Cells the method does not take are said as the save would say them.
        CamposRegistro lecturas;
        try {
            lecturas = diseno->CamposLecturas(e.celdas, cuentas);
        } catch (const ErrorDatos& x) {
            Falla(x.descripcion().simplified());
        }
        // Every reading is within range, their sums are not: the largest one is named.
        QString campo;
        double mayor = -1;
        for (const auto& [nombre, valor] : lecturas)
            if (!valor.isNull() && std::fabs(valor.toDouble()) > mayor) {
                mayor = std::fabs(valor.toDouble());
                campo = nombre;
            }
        Falla(QStringLiteral("the results cannot be computed: the readings are too large (the largest is "
                             "reading %1 %2 = %3)")
                  .arg(campo, def.nombreCampo ? def.nombreCampo(campo) : QString(),
                       QString::number(r.LecturaDe(campo).toDouble(), 'g', QLocale::FloatingPointShortest)));
    }
    e.etiquetas = res.etiquetas;
    e.campos = entrada.texto1;
    e.dibuja = [m, res](LienzoGraf& l, const QString& nombre,
                        const EstudioEvaluado& est) -> std::optional<bool> {
        const int i = m->Grafica(nombre);
        if (i < 0)
            return std::nullopt;
        return m->TodasLasGraficas()[i].dibuja(l, {&est.celdas, &res, est.encabezado, &est.campos});
    };
    return e;
}

QByteArray SalidaJson(const EstudioEvaluado& e)
{
    QJsonObject o;
    for (auto i = e.etiquetas.begin(); i != e.etiquetas.end(); ++i)
        o.insert(i.key(), i.value());
    QJsonArray tabla;
    for (int f = e.celdas.FilaMin(); f <= e.celdas.FilaMax(); ++f) {
        QJsonArray fila;
        for (int c = e.celdas.ColMin(); c <= e.celdas.ColMax(); ++c)
            fila.append(e.celdas.Celda(f, c));
        tabla.append(fila);
    }
    o.insert(QStringLiteral("Tabla"), tabla);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

} // namespace kem
