#pragma once

#include "Lienzo.h"
#include "Textos.h"

#include <algorithm>
#include <QStringList>
#include <QVector>

namespace kem {

// The row captions of the text block of an X-R chart.
struct TextosBloqueXR
{
    QString graficaMedias = Texto(10, 1), graficaRangos = Texto(10, 2);
    QString maximo = Texto(10, 3), lsc = Texto(10, 4), media = Texto(10, 5), lic = Texto(10, 6);
    QString minimo = Texto(10, 7), sobre = Texto(10, 8), bajo = Texto(10, 9);
    QString rangoMaximo = Texto(10, 10), rangoMinimo = Texto(10, 11);
    QString puntos = Texto(10, 12), subgrupo = Texto(10, 13);
};

// One series of subgroups: the average and the range of each (as many of both), drawn in a
// colour of the canvas.
struct SerieXR
{
    QVector<double> medias, rangos;
    int color = kColOperador1;
};

// What an X-R chart draws. The limits come from every point of every series.
struct DatosGraficaXR
{
    QVector<SerieXR> series;    // all with the same number of subgroups
    int subgrupo = 0;           // readings in a subgroup: the limit factors
    int decimales = 4;          // clamped 1..6
    bool separadas = false;     // a pair of panels per series side by side, else one pair for all
    QStringList rotulos;        // under each subgroup (a date, say); its number from 1 when missing
    double yRotulos = 276;      // height of those labels
    EncabezadoDatos encabezado; // the title included
    TextosBloqueXR textos;
};

// Draws the chart: background, header band, average panel above the range panel, text block at
// the right. Returns false and draws nothing without points or subgroup size, or when the series
// differ in count.
bool DibujaGraficaXR(LienzoGraf& l, const DatosGraficaXR& d);

// The pieces, for charts that show other points against the same limits.

// One control chart: its points' extremes and count, centre line, limits and points outside.
struct SeccionXR
{
    double maximo = 0, minimo = 0, media = 0, lsc = 0, lic = 0;
    int puntos = 0, sobre = 0, bajo = 0;
    // Vertical range of the chart: data and limits.
    double Piso() const { return std::min(minimo, lic); }
    double Techo() const { return std::max(maximo, lsc); }
};

// Centre lines and limits of subgroup averages (x) and ranges (r) for subgroups of n readings,
// with the extremes and counts of those points. Neither may be empty.
void LimitesXR(const QVector<double>& medias, const QVector<double>& rangos, int n, SeccionXR& x,
               SeccionXR& r);
// Extremes, count and points outside the limits of s for other points (not empty).
void PuntosXR(const QVector<double>& v, SeccionXR& s);

// A plot area of the canvas.
struct AreaXR
{
    double xa, ya, xb, yb;
};

// Vertical position of a value in an area whose scale runs from vmin (bottom) to vmax (top).
double NivelXR(const AreaXR& a, double v, double vmin, double vmax);
// The band between the limits (when 'banda'), the centre line and the two limit lines.
void LineasXR(LienzoGraf& l, const AreaXR& a, const SeccionXR& s, double vmin, double vmax, bool banda);
// Scale labels at the left of an area.
void EscalaXR(LienzoGraf& l, const AreaXR& a, double vmin, double vmax, int decimales);
// The text block: the average chart, the point count (that of x) and subgroup size, the range chart.
void BloqueTextoXR(LienzoGraf& l, const SeccionXR& x, const SeccionXR& r, int subgrupo, int decimales,
                   const TextosBloqueXR& t);

} // namespace kem
