/*
 * Keeps one method table for the whole run, built on first use from the twelve method rows, with
 * capacity reserved so that added rows fit. It answers lookups by table and code, by study list
 * and by chart name, and lists the tables. MetodoDeCodigo scans rows in order and returns the
 * first match; MetodosDeLista and TablasDeMetodos keep row order.
 */
#include "Metodos.h"

namespace kem {

QVector<GraficaEstudio> MetodoEstudio::TodasLasGraficas() const
{
    QVector<GraficaEstudio> r = graficas;
    for (const SuperficieGrafica& s : superficies)
        r += s.graficas;
    return r;
}

int MetodoEstudio::Grafica(const QString& nombre) const
{
    const QString n = nombre.trimmed();
    const QVector<GraficaEstudio> graficas = TodasLasGraficas();
    for (int i = 0; i < graficas.size(); ++i) {
        // Example: " x-r " is trimmed and matched without case against each name, then its
        // aliases, so it finds the stability chart aliased X-R; the index counts into
        // TodasLasGraficas.
        if (n.compare(graficas[i].nombre, Qt::CaseInsensitive) == 0)
            return i;
        for (const QString& a : graficas[i].alias)
            if (n.compare(a, Qt::CaseInsensitive) == 0)
                return i;
    }
    return -1;
}

PiezasHoja MetodoEstudio::Piezas() const
{
    // definicion and diseno are called afresh for each worksheet, and diseno also goes along as a
    // factory.
    return {definicion(), diseno(), calcula, graficas, graficaPorOmision, diseno, rejillas, superficies};
}

namespace {
QVector<MetodoEstudio>& metodos()
{
    // Room for added rows: a row never moves, so pointers to it stay valid.
    static QVector<MetodoEstudio> m = [] {
        QVector<MetodoEstudio> v{
            MetodoRangos(), MetodoMediasRangos(),       MetodoAnova(),       MetodoAtributosCorto(),
            MetodoRiesgo(), MetodoAtributosAnalitico(), MetodoBiasMI(),      MetodoBiasGC(),
            MetodoBiasT1(), MetodoEstabilidad(),        MetodoCalibracion(), MetodoLinealidad(),
        };
        v.reserve(64);
        return v;
    }();
    return m;
}
} // namespace

const QVector<MetodoEstudio>& Metodos()
{
    return metodos();
}

void AgregaMetodo(MetodoEstudio metodo)
{
    QVector<MetodoEstudio>& m = metodos();
    // A row whose table and code are already present, or one arriving when the table is full, is
    // dropped without notice.
    if (MetodoDeCodigo(metodo.tabla, metodo.codigo) || m.size() >= m.capacity())
        return;
    m.append(std::move(metodo));
}

const MetodoEstudio* MetodoDeCodigo(const QString& tabla, const QString& codigo)
{
    const QString t = tabla.trimmed(), c = codigo.trimmed();
    for (const MetodoEstudio& m : Metodos())
        if (t.compare(m.tabla, Qt::CaseInsensitive) == 0 &&
            (c.isEmpty() ? m.porOmision : c.compare(m.codigo, Qt::CaseInsensitive) == 0))
            return &m;
    return nullptr;
}

QVector<const MetodoEstudio*> MetodosDeLista(const QString& lista)
{
    QVector<const MetodoEstudio*> r;
    for (const MetodoEstudio& m : Metodos())
        if (m.lista == lista)
            r.append(&m);
    return r;
}

QStringList TablasDeMetodos()
{
    QStringList r;
    for (const MetodoEstudio& m : Metodos())
        if (!r.contains(m.tabla))
            r.append(m.tabla);
    return r;
}

} // namespace kem
