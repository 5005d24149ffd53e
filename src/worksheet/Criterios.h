#pragma once

#include "ErrorArchivo.h"

#include <QList>
#include <QString>

namespace kem {

struct EstadoGlobal;

inline const QString kArchivoCriterios = QStringLiteral("KEMCRITE.VDK");
inline const QString kBaseTolerancia = QStringLiteral("TOL");
inline const QString kBaseVariacionTotal = QStringLiteral("VT");

// One row of the acceptance criteria: percentages up to and including the limit get the disposition.
struct FilaCriterio
{
    double limite = 0;
    QString textoLimite; // the limit as the file holds it (what the editor shows)
    QString disposicion;
};

// The criteria file: rows in file order and the basis of the percentages ("TOL" or "VT").
struct Criterios
{
    QList<FilaCriterio> filas;
    QString base = kBaseVariacionTotal;
};

// Reads KEMCRITE.VDK (n; n lines of limit, "disposition"; "basis"). A missing file gives
// kErrNoEncontrado; a short or damaged one its error, and c is then left unchanged: a limit that
// is not a finite number ("nan", "abc") or a basis other than "TOL" or "VT" (any case, blanks
// around) is kErrTipo, described with the file's path and line. The basis is kept in capitals.
ErrorArchivo LeeCriterios(const QString& ruta, Criterios& c);

// Reads the criteria of the settings folder; nothing of the run's state changes.
ErrorArchivo LeeCriteriosDe(const EstadoGlobal& estado, Criterios& c);

// The basis the saved percentages follow: that of the file when it was read ('error' empty),
// otherwise the run's BaseCriterio.
QString BaseVigente(const EstadoGlobal& estado, const Criterios& c, const ErrorArchivo& error);

// Replaces the file atomically: the row count, one line per row, the basis. Numbers are written with
// "." and texts in double quotes; a double quote inside a disposition becomes a single quote.
ErrorArchivo GuardaCriterios(const QString& ruta, const Criterios& c);

// The limit the editor saves for a typed text: its leading number, 0 when there is none.
double LimiteTecleado(const QString& texto);

// The number as the criteria file holds it ("10", "12.5", "-3").
QString TextoLimite(double limite);

// Light green, yellow and light red (palette colours 10, 14, 12), as 0xRRGGBB.
constexpr quint32 kColorBueno = 0x00FF00;
constexpr quint32 kColorDudoso = 0xFFFF00;
constexpr quint32 kColorMalo = 0xFF0000;

struct Clasificacion
{
    int clase = 0;       // 1-based row; filas + 1 above the last limit
    QString disposicion; // trimmed text of the row; empty above the last limit
    quint32 color = kColorMalo;
};

// The first row whose limit v does not exceed; above the last limit the class after the last row,
// with an empty disposition, always in the bad colour.
Clasificacion ClasificaPorcentaje(double v, const Criterios& c);

// Colour of a class: 1 good, 2 doubtful, 3 and above bad.
quint32 ColorClase(int clase);

} // namespace kem
