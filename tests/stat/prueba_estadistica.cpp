/*
 * Checks the statistics helpers against reference values: division by zero, rounding halves to
 * even, the Student t and 5% F critical values, and the control-chart constants d2, d3, D3, D4 and
 * d2*. Each reference comes either from a literal table case or from a Boost distribution rounded
 * to the table's decimals with RedondeaArriba. For the range constants, RangoNormal integrates the
 * distribution of the range of m standard normal values with Integra, a composite Gauss-Legendre
 * rule. The tests then compare the mean and standard deviation of that range with the tabulated
 * and polynomial values. Silencio counts warnings so that a test can require that none were
 * posted.
 */
#include "Estadistica.h"

#include "ImprimeQt.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/quadrature/gauss.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>

using namespace kem;

namespace {

// Rounds to the given decimals, with exact halves going up. For example, 19.4961 with 2 decimals
// gives floor(1949.61 + 0.5) / 100 = 19.50.
double RedondeaArriba(double v, int decimales)
{
    const double f = std::pow(10.0, decimales);
    return std::floor(v * f + 0.5) / f;
}

// Composite Gauss-Legendre over [a, b].
template <class F> double Integra(F f, double a, double b, int tramos)
{
    using G = boost::math::quadrature::gauss<double, 20>;
    // Each of the tramos equal pieces gets its own 20-point rule, so a wide integrand is sampled
    // densely. For example, [-9, 9] with 36 tramos uses pieces of width 0.5.
    const double h = (b - a) / tramos;
    double suma = 0;
    for (int i = 0; i < tramos; ++i)
        suma += G::integrate(f, a + i * h, a + (i + 1) * h);
    return suma;
}

// Mean and standard deviation of the range of m standard normal values.
struct Rango
{
    // d2 is the mean range and d3 its standard deviation, both in units of the normal sigma.
    double d2, d3;
};
Rango RangoNormal(int m)
{
    const boost::math::normal n;
    // Every integral is truncated to [-l, l]; the integrands are not evaluated beyond ±9.
    const double l = 9;
    auto media = [&](double x) {
        const double f = boost::math::cdf(n, x);
        // P(min < x < max) = 1 - F(x)^m - (1 - F(x))^m, and integrating it over x gives E[R] = d2.
        return 1 - std::pow(f, m) - std::pow(1 - f, m);
    };
    const double d2 = Integra(media, -l, l, 36);
    // E[R^2] = 2 * integral over x < y of P(min < x, max > y).
    auto exterior = [&](double y) {
        const double fy = boost::math::cdf(n, y);
        auto interior = [&](double x) {
            const double fx = boost::math::cdf(n, x);
            // Inclusion-exclusion: subtract the chance that all m values are at most y and the
            // chance that all are at least x, then add back the chance that all lie in [x, y],
            // which was subtracted twice.
            return 1 - std::pow(fy, m) - std::pow(1 - fx, m) + std::pow(fy - fx, m);
        };
        // The inner integral stops at y, so only x < y is covered and the factor 2 restores the
        // full square.
        return Integra(interior, -l, y, 24);
    };
    const double r2 = 2 * Integra(exterior, -l, l, 24);
    // d3 = sqrt(E[R^2] - d2^2).
    return {d2, std::sqrt(r2 - d2 * d2)};
}

// Counts each call to avisa and ignores its text and icon.
class Silencio : public CanalMensajes
{
public:
    void avisa(const QString&, Icono) override { ++avisos; }
    int avisos = 0;
};

} // namespace

// A zero divisor, including negative zero, gives 0 rather than an infinity or NaN; other quotients
// are ordinary, such as 6 / 4 = 1.5.
TEST(Divide, CeroComoDivisorDaCero)
{
    EXPECT_EQ(Divide(5, 0), 0);
    EXPECT_EQ(Divide(0, 0), 0);
    EXPECT_EQ(Divide(-3, 0), 0);
    EXPECT_EQ(Divide(6, 4), 1.5);
    EXPECT_EQ(Divide(1, -0.0), 0);
}

// Exact halves go to the even neighbour on both signs: 2.5 gives 2, -2.5 gives -2 and 3.5 gives 4.
// Other values round to the nearest integer, so 10.6 gives 11.
TEST(RedondeoPar, MitadesAlPar)
{
    const std::pair<double, double> casos[] = {{0.5, 0},   {1.5, 2}, {2.5, 2},   {3.5, 4},   {10.4, 10},
                                               {10.6, 11}, {51, 51}, {-1.5, -2}, {-2.5, -2}, {25.5, 26}};
    for (auto [x, esperado] : casos)
        EXPECT_EQ(RedondeoPar(x), esperado) << x;
}

TEST(TCritica, CasosDeBorde)
{
    // The cases fix these rules. Fractional degrees of freedom are truncated, so 10.9 reads row 10
    // and 100.5 reads row 100 (1.290 at .9). Degrees below 1, negative degrees, NaN and
    // probabilities missing from the table give 0. More than 100 degrees read the normal row, so
    // 101 gives 1.960.
    const struct
    {
        double df, p, t;
    } casos[] = {
        {10, .975, 2.228},  {10.9, .975, 2.228},
        {0, .975, 0},       {0.99, .975, 0},
        {-3, .975, 0},      {101, .975, 1.960},
        {1e9, .999, 3.090}, {100.5, .9, 1.290},
        {5, .95, 2.015},    {5, .96, 0},
        {5, 0.5, 0},        {7, .999, 4.782},
        {1, .999, 318.313}, {1, .9, 3.078},
        {2, .999, 22.327},  {30, .995, 2.750},
        {100, .999, 3.174}, {12, .999, 3.929},
        {13, .999, 3.852},  {std::numeric_limits<double>::quiet_NaN(), .975, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TCritica(c.df, c.p), c.t) << c.df << " " << c.p;
}

TEST(TCritica, TablaCompletaContraStudent)
{
    const double ps[] = {.9, .95, .975, .99, .995, .999};
    // For p = .999 these degrees of freedom keep the classic table values instead of Boost's
    // quantile rounded to three decimals.
    const std::map<int, double> excepciones999 = {{1, 318.313}, {7, 4.782},  {8, 4.499}, {9, 4.296},
                                                  {10, 4.143},  {11, 4.024}, {12, 3.929}};
    for (int df = 1; df <= 100; ++df)
        for (int j = 0; j < 6; ++j) {
            double esperado = RedondeaArriba(boost::math::quantile(boost::math::students_t(df), ps[j]), 3);
            // j == 5 is p = .999, the last entry of ps.
            if (j == 5 && excepciones999.count(df))
                esperado = excepciones999.at(df);
            EXPECT_EQ(TCritica(df, ps[j]), esperado) << "df " << df << " p " << ps[j];
        }
    // Above 100 degrees of freedom, up to 1e6, the expected value is the rounded normal quantile.
    for (int j = 0; j < 6; ++j) {
        const double normal = RedondeaArriba(boost::math::quantile(boost::math::normal(), ps[j]), 3);
        for (double df : {101.0, 150.0, 1e6})
            EXPECT_EQ(TCritica(df, ps[j]), normal) << df;
    }
}

TEST(FCritica05, CasosDeBorde)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Degrees off the table map onto table entries as the cases fix them. For df1: 1.4 reads 1,
    // 1.5 and 2.5 read 2, 3.5 reads 4, 10.2 reads 12, 24.1 reads 30 and 120.5 reads infinity. For
    // df2: 29.5 reads 30, 30.5 and 35 read 40, 40.1 reads 60, 61 reads 120 and 121 reads infinity.
    const struct
    {
        double df1, df2, f;
    } casos[] = {
        {1, 2, 18.51},    {2, 2, 19.00},    {3, 10, 3.71},     {4, 30, 2.69},   {6, 120, 2.17},
        {1000, 1, 254.3}, {1, 1000, 3.84},  {4, 18, 2.93},     {11, 18, 2.34},  {12, 18, 2.34},
        {4, 35, 2.61},    {200, 500, 1.00}, {inf, inf, 1.00},  {1, 1, 161.4},   {1.4, 1.4, 161.4},
        {1.5, 2, 19.00},  {2.5, 2, 19.00},  {3.5, 2, 19.25},   {10, 2, 19.40},  {10.2, 2, 19.41},
        {12.5, 2, 19.43}, {120, 2, 19.49},  {120.5, 2, 19.50}, {4, 29.5, 2.69}, {4, 30.5, 2.61},
        {4, 40, 2.61},    {4, 40.1, 2.53},  {4, 60, 2.53},     {4, 61, 2.45},   {4, 120, 2.45},
        {4, 121, 2.37},   {24, 24, 1.98},   {24.1, 24, 1.94},
    };
    for (const auto& c : casos) {
        // A fresh channel per case, so the zero count belongs to that case alone.
        Silencio canal;
        EXPECT_EQ(FCritica05(c.df1, c.df2, canal), c.f) << c.df1 << ", " << c.df2;
        EXPECT_EQ(canal.avisos, 0);
    }
}

TEST(FCritica05, GradosMenoresQueUnoAvisanYDanCero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case has a degree below 1, or a NaN, in at least one position. Each must return 0 and
    // post exactly one warning with the Aviso icon.
    const std::pair<double, double> casos[] = {{0, 10}, {10, 0}, {0.99, 5}, {-1, -1}, {nan, 5}};
    for (auto [df1, df2] : casos) {
        MensajesGuardados canal;
        EXPECT_EQ(FCritica05(df1, df2, canal), 0) << df1 << ", " << df2;
        EXPECT_EQ(canal.textos, QStringList{"Stat. FCritica05. Degrees of Freedom must be 1 or greater"});
        EXPECT_EQ(canal.ultimoIcono, Icono::Aviso);
    }
}

TEST(FCritica05, TablaCompletaContraF)
{
    // 0 stands for infinity: the limits chi2(df1) / df1 and df2 / chi2(df2).
    const int columnas[19] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 20, 24, 30, 40, 60, 120, 0};
    // Rows are df2 from 1 to 30, then 40, 60, 120 and infinity, written as 0.
    int filas[34];
    for (int i = 0; i < 30; ++i)
        filas[i] = i + 1;
    filas[30] = 40;
    filas[31] = 60;
    filas[32] = 120;
    filas[33] = 0;
    Silencio canal;
    for (int i = 0; i < 34; ++i)
        for (int j = 0; j < 19; ++j) {
            const int a = columnas[j], b = filas[i];
            double q;
            if (a && b)
                q = boost::math::quantile(boost::math::fisher_f(a, b), .95);
            else if (a)
                q = boost::math::quantile(boost::math::chi_squared(a), .95) / a;
            else if (b)
                q = b / boost::math::quantile(boost::math::chi_squared(b), .05);
            else
                q = 1;
            // The row df2 = 1 is rounded to one decimal (161.4 for df1 1); every other row is
            // rounded to two.
            double esperado = RedondeaArriba(q, b == 1 ? 1 : 2);
            // The table keeps 2.17 for df1 6, df2 120 in place of the computed rounding.
            if (a == 6 && b == 120)
                esperado = 2.17;
            // Infinity is passed as 1e6 degrees of freedom.
            const double df1 = a ? a : 1e6, df2 = b ? b : 1e6;
            EXPECT_EQ(FCritica05(df1, df2, canal), esperado) << "df1 " << a << " df2 " << b;
        }
    EXPECT_EQ(canal.avisos, 0);
}

TEST(ConstantesDeCartas, TablasYValoresPuntuales)
{
    // n 1 reads the same row as n 2, and D3 is 0 up to n 6. A value of -1 marks a row where only
    // d2 is checked.
    const struct
    {
        int n;
        double d2, dd3, dd4;
    } casos[] = {
        {1, 1.128, 0, 3.267},     {2, 1.128, 0, 3.267},      {3, 1.693, 0, 2.574}, {6, 2.534, 0, 2.004},
        {7, 2.704, 0.076, 1.924}, {20, 3.735, 0.415, 1.585}, {25, 3.931, -1, -1}, // -1: not a table value,
                                                                                  // checked below
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Stat_d2(c.n), c.d2) << c.n;
        if (c.dd3 >= 0) {
            EXPECT_EQ(Stat_dd3(c.n), c.dd3) << c.n;
            EXPECT_EQ(Stat_dd4(c.n), c.dd4) << c.n;
        }
    }
    // Past the table, 55 compares exactly, 60 and 155 compare to double precision, and 26 and 50
    // must be within half a unit of the third decimal.
    EXPECT_EQ(Stat_d2(55), 4.572);
    EXPECT_DOUBLE_EQ(Stat_d2(60), 4.622);
    EXPECT_DOUBLE_EQ(Stat_d2(155), 5.572);
    EXPECT_NEAR(Stat_d2(26), 3.964, 0.0005);
    EXPECT_NEAR(Stat_d2(50), 4.498, 0.0005);
    EXPECT_DOUBLE_EQ(Stat_d2(0), 0.7790121); // below the table: the polynomial
    // Above the tables D3 and D4 come from d2 and d3.
    EXPECT_NEAR(Stat_dd4(21), 1.575, 0.0005);
    EXPECT_DOUBLE_EQ(Stat_dd4(21), 1 + 3 * Stat_d3(21) / Stat_d2(21));
    EXPECT_DOUBLE_EQ(Stat_dd3(21), 1 - 3 * Stat_d3(21) / Stat_d2(21));
    EXPECT_DOUBLE_EQ(Stat_dd4(0), 1 + 3 * Stat_d3(0) / Stat_d2(0));
}

TEST(ConstantesDeCartas, ContraLaDistribucionDelRango)
{
    // d2 to three decimals; D3 and D4 within one unit of the third decimal (the classic table was
    // built from rounded d2 and d3); the polynomials close to the exact values they approximate.
    for (int n = 2; n <= 54; ++n) {
        // Above 30, only n = 38, 46 and 54 are checked.
        if (n > 30 && n % 8 != 6)
            continue; // the double integral is slow; a sample of the upper range is enough
        const Rango r = RangoNormal(n);
        // Up to 25, d2 must equal the integral rounded to three decimals; beyond that, it must lie
        // within 0.0015 of the integral.
        if (n <= 25)
            EXPECT_EQ(Stat_d2(n), RedondeaArriba(r.d2, 3)) << n;
        else
            EXPECT_NEAR(Stat_d2(n), r.d2, 0.0015) << n;
        if (n <= 20) {
            EXPECT_NEAR(Stat_dd4(n), 1 + 3 * r.d3 / r.d2, 0.0015) << n;
            // D3 is never negative, so the reference is clamped at 0.
            EXPECT_NEAR(Stat_dd3(n), std::max(0.0, 1 - 3 * r.d3 / r.d2), 0.0015) << n;
        }
        EXPECT_NEAR(Stat_d3(n), r.d3, n <= 25 ? 0.0025 : 0.05) << n;
    }
}

TEST(D2Estrella, TablaContraLaFormula)
{
    // d2* = sqrt(d2^2 + d3^2 / g) to five decimals; the table keeps its classic values, which differ
    // from the formula by one unit of the fifth decimal in a few cells.
    for (int m = 2; m <= 5; ++m) {
        const Rango r = RangoNormal(m);
        for (int g = 1; g <= 20; ++g)
            EXPECT_NEAR(Stat_d2s(g, m), std::sqrt(r.d2 * r.d2 + r.d3 * r.d3 / g), 1.5e-5)
                << "g " << g << " m " << m;
        // Beyond 20 groups, d2* equals d2 itself to five decimals.
        for (int g : {21, 25, 1000})
            EXPECT_EQ(Stat_d2s(g, m), RedondeaArriba(r.d2, 5)) << "g " << g << " m " << m;
    }
}

TEST(D2Estrella, CasosDeBorde)
{
    // Subgroup sizes outside 2..5 and group counts below 1 give 0 for both values. Past 20 groups,
    // the degrees of freedom grow linearly from the 20-group value: for m 5 and g 30, 72.7 + 3.623
    // × 10 = 108.93.
    const struct
    {
        int g, m;
        double d2s, gl;
    } casos[] = {
        {1, 2, 1.41421, 1.0},
        {25, 3, 1.69257, 36.5 + 1.815 * 5},
        {5, 6, 0, 0},
        {5, 1, 0, 0},
        {0, 3, 0, 0},
        {-2, 3, 0, 0},
        {9, 4, 2.07953, 24.9},
        {20, 5, 2.33394, 72.7},
        {22, 2, 1.12838, 19.552},
        {21, 4, 2.05875, 55 + 2.7378},
        {30, 5, 2.32593, 72.7 + 36.23},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Stat_d2s(c.g, c.m), c.d2s) << c.g << ", " << c.m;
        EXPECT_DOUBLE_EQ(Stat_d2gl(c.g, c.m), c.gl) << c.g << ", " << c.m;
    }
    // The degrees of freedom are not rounded; TCritica takes their whole part.
    EXPECT_EQ(TCritica(Stat_d2gl(22, 2), .975), TCritica(19, .975));
}
