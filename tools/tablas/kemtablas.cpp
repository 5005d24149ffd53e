// Writes the distribution data files of the settings folder:
//   kemtablas <folder>   ->   SCacnt.VDK (normal areas), F975.VDK and F025.VDK (F quantiles)
// Every number is computed with Boost.Math and written with as many decimals as its field allows.
#include "FormatoDistribuciones.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace kem::formato;

// v right-aligned in `ancho` characters with the most decimals that fit; "0." loses its zero.
std::string Fijo(double v, int ancho)
{
    for (int decimales = ancho - 1; decimales >= 0; --decimales) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", decimales, v);
        std::string s = buf;
        if (s.rfind("0.", 0) == 0)
            s.erase(0, 1);
        if (int(s.size()) <= ancho)
            return std::string(ancho - s.size(), ' ') + s;
    }
    return std::string(ancho, '*');
}

bool Escribe(const std::string& ruta, const std::string& contenido)
{
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f << contenido;
    f.close();
    if (!f) {
        std::cerr << "kemtablas: cannot write " << ruta << '\n';
        return false;
    }
    return true;
}

// Records 1..40: area between 0 and z for z in hundredths. Records 41..43: (area - 0.4999) x 10000
// for z in tenths. Field k holds z0 + k steps; field 10 repeats the next record's first field.
std::string Normal()
{
    const boost::math::normal n;
    std::string texto;
    for (int r = 1; r <= kRegistrosNormal; ++r) {
        const bool decimas = r > kRegistrosCentesimas;
        const int z0 = decimas ? 10 * (4 + r - kRegistrosCentesimas - 1) : r - 1; // in tenths
        char etiqueta[16];
        std::snprintf(etiqueta, sizeof etiqueta, "%*.1f", kAnchoZ, z0 / 10.0);
        std::string linea = etiqueta;
        for (int k = 0; k < kCamposNormal; ++k) {
            const double z = decimas ? (z0 + k) / 10.0 : (10 * z0 + k) / 100.0;
            const double cola = boost::math::cdf(boost::math::complement(n, z)); // P(Z > z)
            const double v = decimas ? 1 - cola * kEscalaDecimas : 0.5 - cola;
            linea += ' ' + Fijo(v, kAnchoCampo - 1);
        }
        if (int(linea.size()) != kTextoNormal)
            return {};
        texto += linea + "\r\n";
    }
    return texto;
}

// Record 1: the df2 labels. Record r: df1 = 2 (r - 1) and the value for df2 = 2j in field j.
std::string TablaF(double probabilidad)
{
    std::string texto = "df1/df2";
    for (int j = 1; j <= (kGradosMax / 2); ++j)
        texto += ' ' + std::string(kAnchoValorF - std::to_string(2 * j).size(), ' ') + std::to_string(2 * j);
    texto += "\r\n";
    for (int r = 2; r <= kRegistrosF; ++r) {
        const int df1 = 2 * (r - 1);
        const std::string rotulo = std::to_string(df1);
        std::string linea = std::string(kAnchoValorF - rotulo.size(), ' ') + rotulo;
        for (int j = 1; j <= kGradosMax / 2; ++j) {
            const boost::math::fisher_f f(df1, 2 * j);
            linea += ' ' + Fijo(boost::math::quantile(f, probabilidad), kAnchoValorF);
        }
        if (int(linea.size()) != kTextoF)
            return {};
        texto += linea + "\r\n";
    }
    return texto;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: kemtablas <folder>\n";
        return 2;
    }
    const std::string carpeta = std::string(argv[1]) + '/';
    const std::string normal = Normal();
    // F975: the value exceeded with probability 0.975; F025: exceeded with probability 0.025.
    const std::string f975 = TablaF(0.025);
    const std::string f025 = TablaF(0.975);
    if (normal.empty() || f975.empty() || f025.empty()) {
        std::cerr << "kemtablas: a record came out with the wrong length\n";
        return 1;
    }
    const bool ok = Escribe(carpeta + "SCacnt.VDK", normal) && Escribe(carpeta + "F975.VDK", f975) &&
                    Escribe(carpeta + "F025.VDK", f025);
    return ok ? 0 : 1;
}
