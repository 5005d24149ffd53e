#pragma once

#include "ArregloCeldas.h"
#include "Hoja.h"
#include "Mensajes.h"

#include <optional>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kem {

// Columns and values of a record to write.
using CamposRegistro = QVector<QPair<QString, QVariant>>;

// The counts of a worksheet as its header states them (after their limits).
struct CuentasHoja
{
    int operadores = 1, partes = 1, intentos = 1;
    bool operator==(const CuentasHoja&) const = default;
};

// What a worksheet's computation reads: the texts of its fields as typed, by index, and its further
// grids by name.
struct EntradaHoja
{
    QMap<int, QString> texto1;
    QMap<QString, ArregloCeldas> rejillas;
    QString rutaConfig; // the settings folder (data files of the distributions)
    QString Texto(int indice) const { return texto1.value(indice); }
};

// A warning of a computation in its own words, naming no window: whoever shows it gives it its
// context (TextoAviso).
struct AvisoCalculo
{
    AvisoCalculo(QString t = {}, long n = 0, bool p = false) : texto(std::move(t)), numero(n), propio(p) {}
    QString texto;
    long numero = 0;     // an error number (a data file): shown in the layout of the error boxes
    bool propio = false; // the text names its own routine (the F table's) and goes as it is
    bool operator==(const AvisoCalculo&) const = default;
};

// Plain warnings.
inline QVector<AvisoCalculo> AvisosDeTextos(const QStringList& textos, bool propios = false)
{
    QVector<AvisoCalculo> r;
    for (const QString& t : textos)
        r.append({t, 0, propios});
    return r;
}

// A warning as the worksheet 'formulario' shows it, under its computation's name: "<form>. Recalcular.".
inline QString TextoAviso(const AvisoCalculo& a, const QString& formulario)
{
    if (a.propio)
        return a.texto;
    if (a.numero != 0)
        return TextoError(formulario, QStringLiteral("Recalcular"), a.numero, a.texto);
    return formulario + QStringLiteral(". Recalcular.\n") + a.texto;
}

// Everything a computation shows and saves, the same for every method.
struct ResultadoEstudio
{
    CuentasHoja cuentas;                          // N, P, T used
    int decimales = 4;                            // clamped
    std::optional<QString> decimalesCorregidos;   // new decimals field when it was out of its limits
    QStringList lecturasVacias;                   // blank reading cells, by name
    int celdasLectura = 0;                        // reading cells of the counts; 0: N x P x T
    QStringList lecturasNoNumericas;              // reading cells that are not usable numbers, by name
    bool calculable = true;                       // false: a reading is blank or a value went out of
                                                  // range, the results show
                                                  // TextoNoCalculable(), no colours, no disposition,
                                                  // and the saved results are null
    QVector<AvisoCalculo> avisos;                 // warnings of the method, in order
    QString archivoIlegible;                      // a data file some results need could not be read
                                                  // (its error); those results are blank
    QMap<QString, QString> etiquetas;             // result texts by control name, "Diagnostico" included
    QMap<QString, std::optional<quint32>> fondos; // boxes coloured by their class (none: plain)
    QMap<QString, quint32> colorTexto;            // boxes whose text takes a colour
    std::optional<quint32> colorDiagnostico;      // class colour of the disposition
    CamposRegistro guardados;                     // result columns a save writes (null: not computable)
    QMap<QString, double> valores;                // numbers the grid colours and charts read

    QString Diagnostico() const { return etiquetas.value(QStringLiteral("Diagnostico")); }
};

} // namespace kem
