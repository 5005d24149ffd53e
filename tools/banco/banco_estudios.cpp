// Measures the computation of the three R&R methods on a full study of each.
//   banco_estudios [--benchmark_...]
#include "Anova.h"
#include "BloquesOperador.h"
#include "MediasRangos.h"
#include "Rangos.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

using namespace kem;

namespace {

using Filas = std::vector<std::vector<const char*>>;

// The readings typed in: row i of 'lecturas' goes to the row fila(i) of the array.
void Teclea(ArregloCeldas& celdas, const Filas& lecturas, const std::function<int(int)>& fila)
{
    // Reading p of a row goes to column kColParte1 + p, and fila turns the row's index into the
    // row of the array.
    for (size_t i = 0; i < lecturas.size(); ++i)
        for (size_t p = 0; p < lecturas[i].size(); ++p)
            celdas.PonCelda(fila(int(i)), int(p) + bloques::kColParte1, QString::fromUtf8(lecturas[i][p]));
}

// The limits rise 10, 30, 100, and a last row far above 100 repeats "No aceptable"; each label
// text comes from TextoLimite.
Criterios HazCriterios()
{
    Criterios c;
    for (auto [limite, texto] : {std::pair{10.0, "Aceptable"}, std::pair{30.0, "Condicional"},
                                 std::pair{100.0, "No aceptable"}, std::pair{9999999.0, "No aceptable"}})
        c.filas.append({limite, TextoLimite(limite), QString::fromUtf8(texto)});
    c.base = QStringLiteral("VT");
    return c;
}

// Built once, before the benchmarks run, and passed to every recompute by pointer.
const Criterios kCriterios = HazCriterios();

// 3 operators x 10 parts x 3 trials, operator A's trials first: around 0.5, and with an
// operator-by-part interaction.
const Filas kMediasRangos = {
    {"0.418", "0.553", "0.479", "0.608", "0.384", "0.519", "0.587", "0.453", "0.506", "0.641"},
    {"0.422", "0.551", "0.47", "0.615", "0.393", "0.523", "0.57", "0.44", "0.495", "0.637"},
    {"0.422", "0.55", "0.483", "0.606", "0.392", "0.522", "0.576", "0.46", "0.503", "0.647"},
    {"0.428", "0.558", "0.49", "0.621", "0.406", "0.533", "0.589", "0.456", "0.509", "0.659"},
    {"0.427", "0.563", "0.495", "0.658", "0.402", "0.54", "0.58", "0.46", "0.511", "0.647"},
    {"0.435", "0.562", "0.483", "0.627", "0.406", "0.538", "0.601", "0.464", "0.513", "0.644"},
    {"0.416", "0.538", "0.469", "0.594", "0.376", "0.509", "0.58", "0.43", "0.483", "0.633"},
    {"0.421", "0.545", "0.461", "0.587", "0.384", "0.508", "0.565", "0.448", "0.499", "0.633"},
    {"0.413", "0.545", "0.482", "0.606", "0.385", "0.515", "0.563", "0.45", "0.498", "0.635"},
};

const Filas kAnova = {
    {"0.645", "1.003", "0.856", "0.853", "0.561", "0.982", "0.943", "0.841", "1.003", "0.588"},
    {"0.664", "0.999", "0.847", "0.847", "0.558", "1.012", "0.957", "0.834", "0.997", "0.590"},
    {"0.643", "0.984", "0.841", "0.852", "0.557", "1.003", "0.961", "0.849", "1.005", "0.602"},
    {"0.666", "1.031", "0.890", "0.848", "0.558", "0.999", "0.959", "0.870", "1.024", "0.603"},
    {"0.645", "1.008", "0.893", "0.873", "0.561", "0.982", "0.960", "0.861", "1.018", "0.617"},
    {"0.655", "1.018", "0.889", "0.857", "0.568", "0.996", "0.984", "0.864", "1.031", "0.620"},
    {"0.629", "0.974", "0.850", "0.840", "0.549", "0.990", "0.931", "0.826", "0.995", "0.607"},
    {"0.645", "0.958", "0.842", "0.833", "0.571", "0.991", "0.936", "0.826", "0.984", "0.600"},
    {"0.646", "0.972", "0.835", "0.844", "0.556", "0.993", "0.962", "0.834", "0.985", "0.604"},
};

// 5 operators x 10 parts, one reading each.
const Filas kCincoOperadores = {
    {"2.482", "2.517", "2.496", "2.530", "2.468", "2.505", "2.521", "2.489", "2.512", "2.476"},
    {"2.486", "2.514", "2.501", "2.536", "2.471", "2.503", "2.527", "2.493", "2.509", "2.481"},
    {"2.479", "2.520", "2.494", "2.528", "2.465", "2.510", "2.519", "2.487", "2.515", "2.473"},
    {"2.488", "2.512", "2.499", "2.533", "2.470", "2.507", "2.524", "2.495", "2.511", "2.479"},
    {"2.484", "2.519", "2.497", "2.531", "2.473", "2.502", "2.522", "2.490", "2.508", "2.482"},
};

void RecalculaMR3x10x3(benchmark::State& estado)
{
    ArregloCeldas celdas;
    DimensionaTablaMR(celdas, 3, 3);
    // With 3 trials, index i maps to operator i / 3 + 1 and trial i % 3 + 1; for example, row 4 is
    // operator 2, trial 2.
    Teclea(celdas, kMediasRangos, [](int i) { return FilaLecturaMR(i / 3 + 1, i % 3 + 1, 3); });
    // The entry values are passed as strings, in the order EntradaMR declares its fields.
    const EntradaMR entrada{"3", "10", "3", "0.5", "6", "4"};
    // Each iteration recomputes from the same filled array. DoNotOptimize keeps the result alive,
    // so the call is not dropped.
    for (auto _ : estado)
        benchmark::DoNotOptimize(RecalculaMR(celdas, entrada, &kCriterios));
}
BENCHMARK(RecalculaMR3x10x3)->Unit(benchmark::kMicrosecond);

void RecalculaAnova3x10x3(benchmark::State& estado)
{
    ArregloCeldas celdas;
    DimensionaTablaAnova(celdas, 3, 3);
    // The same operator and trial mapping as the averages-and-ranges study, fed by the rows of
    // kAnova.
    Teclea(celdas, kAnova, [](int i) { return FilaLecturaAnova(i / 3 + 1, i % 3 + 1, 3); });
    const EntradaAnova entrada{"3", "10", "3", "5.15", "4"};
    for (auto _ : estado)
        benchmark::DoNotOptimize(RecalculaAnova(celdas, entrada, &kCriterios));
}
BENCHMARK(RecalculaAnova3x10x3)->Unit(benchmark::kMicrosecond);

void RecalculaRangos5x10(benchmark::State& estado)
{
    ArregloCeldas celdas;
    DimensionaTablaRangos(celdas, 5);
    // One reading per operator and part, so row i goes straight to reading row i + 1.
    Teclea(celdas, kCincoOperadores, [](int i) { return FilaLecturaRangos(i + 1); });
    const EntradaRangos entrada{"5", "10", "0.25", "5.15", "3"};
    for (auto _ : estado)
        benchmark::DoNotOptimize(RecalculaRangos(celdas, entrada, &kCriterios));
}
BENCHMARK(RecalculaRangos5x10)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main, which parses the --benchmark_ flags and runs every registered benchmark.
BENCHMARK_MAIN();
