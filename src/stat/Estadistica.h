#pragma once

#include "Mensajes.h"

namespace kem {

// Statistical tables held in the program. Pure functions: no state, nothing written.
// A lookup outside a table gives 0, the mark of a missing value.

// a / b; 0 when b is 0.
double Divide(double a, double b);

// Student's t: the p-quantile for Int(df) degrees of freedom, p one of .9, .95, .975, .99, .995, .999.
// Rows above 100 hold the normal quantiles; 0 for any other p or a row below 1.
double TCritica(double df, double p);

// Upper 5% point of F(df1, df2) from the 34 x 19 table, without interpolation. A degree of
// freedom below 1 gives 0 and a warning through canal.
double FCritica05(double df1, double df2, CanalMensajes& canal);

// Control-chart constants for subgroups of n values.
double Stat_d2(int n);
double Stat_d3(int n);
double Stat_dd3(int n);
double Stat_dd4(int n);

// d2* for g ranges of m values (m = 2..5) and its degrees of freedom; 0 outside the tables.
double Stat_d2s(int g, int m);
double Stat_d2gl(int g, int m);

// CInt: to the nearest whole number, halves to the even one.
double RedondeoPar(double x);

} // namespace kem
