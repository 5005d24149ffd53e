/*
 * Lays out and relabels the grid used by the variables studies with repeated trials, and moves its
 * readings to and from stored columns. DimensionaBloques sizes a fresh grid and AjustaBloques
 * reshapes an existing one. Both end in RotulaBloques, which rewrites the letter, label and trial
 * columns from the block design. CargaLecturasBloques places stored readings by computed row
 * position. CamposLecturasBloques finds them again by each row's own label and trial number, so
 * the grid must be labelled before a save.
 */
#include "BloquesOperador.h"

#include "Hoja.h"

namespace kem {

using namespace bloques;

namespace {

// Operator 1 is "A", 2 is "B", and so on by character code.
QString LetraOperador(int k)
{
    return QString(QChar(u'A' + k - 1));
}

// Writes the labels of every block and the last row, then blanks the data of separator rows.
void RotulaBloques(ArregloCeldas& celdas, const DisenoBloques& d, int operadores, int intentos)
{
    // Example: 3 trials and prefixes {"X", "R"} give blocks of 6 rows. Operator A takes rows 0..2
    // with trials 1..3, "XA" row 3, "RA" row 4 and a separator row 5; operator B starts at row 6.
    const int bloque = d.Bloque(intentos);
    for (int k = 1; k <= operadores; ++k) {
        const QString letra = LetraOperador(k);
        for (int i = 0; i < bloque; ++i) {
            const int fila = (k - 1) * bloque + i;
            QString rotulo, intento;
            if (i < intentos) {
                rotulo = letra;
                intento = QString::number(i + 1);
            } else if (i - intentos < d.prefijos.size()) {
                rotulo = d.prefijos[i - intentos] + letra;
            }
            celdas.PonCelda(fila, kColLetra, letra);
            celdas.PonCelda(fila, kColRotulo, rotulo);
            celdas.PonCelda(fila, kColIntento, intento);
        }
    }
    // The last row and any further rows get their label in both the letter and label columns and
    // no trial number, so CamposLecturasBloques never takes them for reading rows.
    const QStringList finales = QStringList{d.ultima} + d.finales;
    for (int i = 0; i < finales.size(); ++i) {
        const int fila = operadores * bloque + i;
        celdas.PonCelda(fila, kColLetra, finales[i]);
        celdas.PonCelda(fila, kColRotulo, finales[i]);
        celdas.PonCelda(fila, kColIntento, QString());
    }
    // Rows left without a label, the separators, lose whatever they hold in the part and statistic
    // columns, including anything shifted into them by AjustaBloques.
    for (int fila = celdas.FilaMin(); fila <= celdas.FilaMax(); ++fila)
        if (celdas.Celda(fila, kColRotulo).isEmpty())
            for (int c = kColParte1; c <= celdas.ColMax(); ++c)
                celdas.PonCelda(fila, c, QString());
}

} // namespace

int FilaLecturaBloques(const DisenoBloques& d, int k, int t, int intentos)
{
    // Example: operator 2, trial 1, with 3 trials and two prefixes gives (2 - 1) * 6 + 1 - 1 = row
    // 6.
    return (k - 1) * d.Bloque(intentos) + t - 1;
}

void DimensionaBloques(ArregloCeldas& celdas, const DisenoBloques& d, int operadores, int intentos)
{
    // Rows 0..N*B + F: the N blocks, the last row at index N*B, then the F further rows.
    celdas.Dimensiona(0, operadores * d.Bloque(intentos) + int(d.finales.size()), 0, d.colMax);
    RotulaBloques(celdas, d, operadores, intentos);
}

void AjustaBloques(ArregloCeldas& celdas, const DisenoBloques& d, int& operadores, int& intentos,
                   int nuevosOperadores, int nuevosIntentos)
{
    // Trial rows: after the last surviving trial row of every block, from the last block up.
    const int bloque = d.Bloque(intentos);
    // Working from the last block up keeps the indices of the blocks still to be handled valid,
    // since each insertion or removal only shifts the rows below it. Positions use the old block
    // size.
    if (nuevosIntentos > intentos) {
        for (int k = operadores; k >= 1; --k)
            celdas.InsertaFilas((k - 1) * bloque + intentos, nuevosIntentos - intentos);
    } else if (nuevosIntentos < intentos) {
        for (int k = operadores; k >= 1; --k)
            celdas.EliminaFilas((k - 1) * bloque + nuevosIntentos, intentos - nuevosIntentos);
    }
    intentos = nuevosIntentos;

    // Operator blocks: in front of the last row.
    const int ultima = celdas.FilaMax() - int(d.finales.size());
    // Every block now has the new size, so the last row sits at N times that size. Example: going
    // from 2 to 3 operators with blocks of 6 puts it at 12 and inserts 18 - 12 = 6 rows in front
    // of it; fewer operators remove the trailing blocks.
    const int diferencia = nuevosOperadores * d.Bloque(nuevosIntentos) - ultima;
    if (diferencia > 0)
        celdas.InsertaFilas(ultima, diferencia);
    else if (diferencia < 0)
        celdas.EliminaFilas(ultima + diferencia, -diferencia);
    operadores = nuevosOperadores;

    RotulaBloques(celdas, d, operadores, intentos);
}

QString CampoLecturaEstudio(int k, int t, int p)
{
    // Example: k 2, trial 3, part 10 gives ESTUB310. Only the part is padded to two digits, not
    // the trial.
    return QStringLiteral("ESTU") + LetraOperador(k) + QString::number(t) +
           QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
}

void CargaLecturasBloques(ArregloCeldas& celdas, const DisenoBloques& d, int operadores, int intentos,
                          const std::function<QVariant(const QString&)>& campo)
{
    // All ten parts are loaded whatever the part count, so readings of parts beyond it stay in the
    // grid.
    for (int k = 1; k <= operadores; ++k)
        for (int t = 1; t <= intentos; ++t)
            for (int p = 1; p <= kMaxPartes; ++p)
                celdas.PonCelda(FilaLecturaBloques(d, k, t, intentos), p + kColParte1 - 1,
                                TextoLectura(campo(CampoLecturaEstudio(k, t, p))));
}

QVector<QPair<QString, QVariant>> CamposLecturasBloques(const ArregloCeldas& celdas, int operadores,
                                                        int partes, int intentos)
{
    QVector<QPair<QString, QVariant>> campos;
    const QChar ultimaLetra(u'A' + operadores - 1);
    for (int fila = celdas.FilaMin(); fila <= celdas.FilaMax(); ++fila) {
        const QString intento = celdas.Celda(fila, kColIntento);
        const QString rotulo = celdas.Celda(fila, kColRotulo);
        // Result, last and further rows carry no trial number and separators carry no label, so
        // only the reading rows of operators A up to the N-th letter pass.
        if (intento.isEmpty() || rotulo.isEmpty() || rotulo[0] < u'A' || rotulo[0] > ultimaLetra)
            continue;
        // A trial text that is not a number converts to 0, so its row is skipped, as are trials
        // beyond T.
        const int t = intento.toInt();
        if (t < 1 || t > intentos)
            continue;
        // The operator comes from the row's label letter, not from its position.
        const int k = rotulo[0].unicode() - u'A' + 1;
        // A blank cell (or one that is not a usable number) is stored null, never as 0.
        for (int p = 1; p <= partes; ++p) {
            ClaseLectura clase = ClaseLectura::Vacia;
            const double v = LeeLectura(celdas.Celda(fila, p + kColParte1 - 1), clase);
            campos.append(
                {CampoLecturaEstudio(k, t, p), clase == ClaseLectura::Numero ? QVariant(v) : QVariant()});
        }
    }
    return campos;
}

} // namespace kem
