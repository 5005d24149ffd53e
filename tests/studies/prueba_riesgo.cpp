#include "RiesgoAtributos.h"

#include "ErrorDatos.h"
#include "Textos.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <QHash>

using namespace kem;
using namespace kem::ra;

namespace {

const QString kVdk = QStringLiteral(KEM_PRUEBA_VDK_CONSTRUIDO "/");
constexpr quint32 kVerde = 0x00FF00, kAmarillo = 0xFFFF00, kRojo = 0xFF0000;

// A study of N appraisers, T trials and P parts: decision(k, t, p) and referencia(p) give "0"/"1",
// valor(p) the reference value text.
struct Estudio
{
    int n = 3, t = 3, p = 50;
    std::function<QString(int, int, int)> decision;
    std::function<QString(int)> referencia;
    std::function<QString(int)> valor = [](int) { return QString(); };
    QString tolerancia = QStringLiteral("1.0");
    QString decimales = QStringLiteral("4");

    ArregloCeldas celdas;
    ResultadoRiesgo Calcula(const Criterios* criterios = nullptr)
    {
        DimensionaTablaRiesgo(celdas, n, t);
        for (int q = 1; q <= p; ++q) {
            for (int k = 1; k <= n; ++k)
                for (int i = 1; i <= t; ++i)
                    celdas.PonCelda(FilaDecisionRiesgo(k, i, t), kColParte1 + q - 1, decision(k, i, q));
            celdas.PonCelda(FilaReferenciaRiesgo(n, t), kColParte1 + q - 1, referencia(q));
            celdas.PonCelda(FilaValorRiesgo(n, t), kColParte1 + q - 1, valor(q));
        }
        const EntradaRiesgo e{QString::number(n), QString::number(p), QString::number(t),
                              tolerancia,         decimales,          kVdk};
        return RecalculaRiesgo(celdas, e, criterios);
    }
};

QString Uno(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Reference 1 for the first 25 parts; every appraiser decides as the reference.
Estudio Perfecto()
{
    Estudio e;
    e.referencia = [](int p) { return Uno(p <= 25); };
    e.decision = [](int, int, int p) { return Uno(p <= 25); };
    return e;
}

Criterios HazCriterios()
{
    Criterios c;
    for (auto [limite, texto] :
         {std::pair{10.0, "Aceptable"}, {30.0, "Condicional"}, {100.0, "No aceptable"}})
        c.filas.append({limite, TextoLimite(limite), QString::fromUtf8(texto)});
    c.base = QStringLiteral("TOL");
    return c;
}

// Codes "-" for values 1..10, "x" 11..15, "+" 16..35, "x" 36..40, "-" 41..50, the parts given in a
// shuffled order: reference 1 for values 16..40, appraiser B rejects values 11..15 and 36..40.
Estudio Deteccion()
{
    Estudio e;
    auto v = [](int p) { return (p * 17) % 50 + 1; }; // a permutation of 1..50
    e.valor = [v](int p) { return QString::number(v(p)); };
    e.referencia = [v](int p) { return Uno(v(p) >= 16 && v(p) <= 40); };
    e.decision = [v](int k, int, int p) {
        const int x = v(p);
        if (k == 2 && ((x >= 11 && x <= 15) || (x >= 36 && x <= 40)))
            return Uno(x <= 15); // the opposite of the reference
        return Uno(x >= 16 && x <= 40);
    };
    e.tolerancia = QStringLiteral("40");
    return e;
}

} // namespace

TEST(Riesgo, DisposicionDeLaRejilla)
{
    ArregloCeldas c;
    DimensionaTablaRiesgo(c, 3, 3);
    EXPECT_EQ(c.FilaMax(), 14);
    EXPECT_EQ(c.ColMax(), 52);
    EXPECT_EQ(c.Celda(FilaDecisionRiesgo(2, 3, 3), kColRotulo), QString("B"));
    EXPECT_EQ(c.Celda(FilaDecisionRiesgo(2, 3, 3), kColIntento), QString("3"));
    EXPECT_EQ(c.Celda(3, kColIntento), QString()); // separator
    EXPECT_EQ(c.Celda(12, kColRotulo), QString("Refer"));
    EXPECT_EQ(c.Celda(12, kColIntento), QString("R"));
    EXPECT_EQ(c.Celda(13, kColIntento), QString("V"));
    EXPECT_EQ(c.Celda(14, kColRotulo), QString("Code"));
    EXPECT_EQ(c.Celda(FilaDecisionRiesgo(3, 1, 3), 52), QString("0"));
    EXPECT_EQ(c.Celda(12, 52), QString("0"));
    EXPECT_EQ(c.Celda(13, 52), QString());

    // Fewer trials and appraisers keep the surviving decisions and the reference rows; more give "0".
    c.PonCelda(FilaDecisionRiesgo(2, 2, 3), 10, "1");
    c.PonCelda(FilaDecisionRiesgo(3, 1, 3), 10, "1");
    c.PonCelda(FilaValorRiesgo(3, 3), 10, "7.5");
    AjustaTablaRiesgo(c, 3, 3, 2, 2);
    EXPECT_EQ(c.FilaMax(), 2 * 3 + 2);
    EXPECT_EQ(c.Celda(FilaDecisionRiesgo(2, 2, 2), 10), QString("1"));
    EXPECT_EQ(c.Celda(FilaValorRiesgo(2, 2), 10), QString("7.5"));
    AjustaTablaRiesgo(c, 2, 2, 3, 3);
    EXPECT_EQ(c.Celda(FilaDecisionRiesgo(2, 2, 3), 10), QString("1"));
    EXPECT_EQ(c.Celda(FilaDecisionRiesgo(3, 1, 3), 10), QString("0"));
    EXPECT_EQ(c.Celda(FilaDecisionRiesgo(2, 3, 3), 10), QString("0"));

    for (auto [p, campo] : {std::pair{1, "ESTUA101"}, {10, "ESTUA110"}, {11, "ESTUB101"}, {50, "ESTUE110"}})
        EXPECT_EQ(CampoValorRiesgo(p), QString(campo)) << p;
    EXPECT_EQ(CampoDecisionesRiesgo(3, 2), QString("ESTUACC2"));
}

// What a save writes reads back into the same cells; unused columns are written null.
TEST(Riesgo, GuardadoYCarga)
{
    Estudio e = Deteccion();
    e.n = 2;
    e.t = 2;
    e.p = 30;
    e.valor = [](int p) { return p == 4 ? QString() : QString::number(p * 0.25); };
    e.Calcula();
    const auto campos = CamposTablaRiesgo(e.celdas, 2, 2, 30);
    QHash<QString, QVariant> registro;
    for (const auto& [nombre, valor] : campos)
        registro.insert(nombre, valor);
    EXPECT_EQ(registro["ESTUACB2"].toString().size(), 30);
    EXPECT_TRUE(registro["ESTUACC1"].isNull());
    EXPECT_TRUE(registro["ESTUACA3"].isNull());
    EXPECT_EQ(registro["ESTUA102"].toDouble(), 0.5);
    EXPECT_TRUE(registro["ESTUA104"].isNull()); // blank value
    EXPECT_TRUE(registro["ESTUD101"].isNull()); // part 31, not in the study

    ArregloCeldas leida;
    DimensionaTablaRiesgo(leida, 2, 2);
    CargaTablaRiesgo(leida, 2, 2, 30, [&](const QString& c) { return registro.value(c); });
    for (int f = 0; f < FilaCodigoRiesgo(2, 2); ++f)
        for (int c = kColParte1; c < kColParte1 + 30; ++c)
            EXPECT_EQ(leida.Celda(f, c), e.celdas.Celda(f, c)) << f << "," << c;
    // Parts beyond the study are "0"; a stored text shorter than P leaves its parts blank.
    EXPECT_EQ(leida.Celda(0, kColParte1 + 40), QString("0"));
    registro["ESTUACA1"] = QStringLiteral("1010");
    CargaTablaRiesgo(leida, 2, 2, 30, [&](const QString& c) { return registro.value(c); });
    EXPECT_EQ(leida.Celda(0, kColParte1 + 3), QString("0"));
    EXPECT_EQ(leida.Celda(0, kColParte1 + 4), QString());
}

TEST(Riesgo, AcuerdoPerfecto)
{
    Estudio e = Perfecto();
    const ResultadoRiesgo r = e.Calcula();
    ASSERT_TRUE(r.calculable);
    const ResultadoEstudio s = ResultadoEstudioRiesgo(r);
    for (const char* k : {"lblKAB", "lblKBC", "lblKAC", "lblKAR", "lblKBR", "lblKCR"}) {
        EXPECT_EQ(r.etiquetas[k], QString("1.00")) << k;
        EXPECT_EQ(s.fondos[k], kVerde) << k;
    }
    for (const char* b : {"lblA", "lblB", "lblC", "lblAR", "lblBR", "lblCR", "lblS", "lblSR"}) {
        EXPECT_EQ(r.etiquetas[QString(b) + "(1)"], QString("50")) << b;
        EXPECT_EQ(r.etiquetas[QString(b) + "(3)"], QString("100.0%")) << b;
    }
    for (const char* b : {"lblAR", "lblBR", "lblCR"}) {
        for (int i : {5, 6, 7})
            EXPECT_EQ(r.etiquetas[QString(b) + QString("(%1)").arg(i)], QString("0")) << b << i;
        for (int i : {8, 9}) {
            const QString nombre = QString(b) + QString("(%1)").arg(i);
            EXPECT_EQ(r.etiquetas[nombre], QString("0.0%")) << b << i;
            EXPECT_EQ(s.fondos[nombre], kVerde) << b << i;
        }
        EXPECT_EQ(s.fondos[QString(b) + "(3)"], kVerde);
    }
    EXPECT_EQ(r.etiquetas["lblTotInsp"], QString("50"));
    EXPECT_EQ(r.codigos, QString(25, '+') + QString(25, '-'));
    EXPECT_EQ(e.celdas.Celda(FilaCodigoRiesgo(3, 3), kColParte1 + 30), QString("-"));
}

// The exact bounds at both ends: x = n reaches 100.0% and x = 0 starts at 0.0%; the other end is
// the one-sided 2.5% bound, 0.025^(1/50).
TEST(Riesgo, LimitesEnLosExtremos)
{
    Estudio e = Perfecto();
    // Appraiser C always decides the opposite of the reference: no match against it.
    e.decision = [](int k, int, int p) { return Uno((p <= 25) != (k == 3)); };
    const ResultadoRiesgo r = e.Calcula();
    const double borde = std::pow(0.025, 1.0 / 50);
    const struct
    {
        const Proporcion& pr;
        int cuenta;
        double inferior, superior;
        const char *textoInf, *textoSup;
    } casos[] = {
        {r.dentro[0], 50, borde, 1, "92.9%", "100.0%"},
        {r.contraReferencia[2], 0, 0, 1 - borde, "0.0%", "7.1%"},
        {r.sistema, 0, 0, 1 - borde, "0.0%", "7.1%"},
        {r.sistemaReferencia, 0, 0, 1 - borde, "0.0%", "7.1%"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(c.pr.cuenta, c.cuenta);
        ASSERT_TRUE(c.pr.inferior && c.pr.superior);
        EXPECT_NEAR(*c.pr.inferior, c.inferior, 1e-5);
        EXPECT_NEAR(*c.pr.superior, c.superior, 1e-5);
    }
    EXPECT_EQ(r.etiquetas["lblCR(4)"], QString("0.0%"));
    EXPECT_EQ(r.etiquetas["lblCR(2)"], QString("7.1%"));
    EXPECT_EQ(r.etiquetas["lblA(2)"], QString("100.0%"));
    EXPECT_EQ(r.etiquetas["lblA(4)"], QString("92.9%"));
    // C: 25 false negatives and 25 false positives; both rates 100%, red.
    EXPECT_EQ(r.etiquetas["lblCR(5)"], QString("25"));
    EXPECT_EQ(r.etiquetas["lblCR(6)"], QString("25"));
    EXPECT_EQ(r.etiquetas["lblCR(8)"], QString("100.0%"));
    EXPECT_EQ(ResultadoEstudioRiesgo(r).fondos["lblCR(3)"], kRojo);

    // Without the F files the bounds stay blank, the rest is computed and the warning says why.
    Estudio sinArchivos = Perfecto();
    sinArchivos.Calcula();
    const EntradaRiesgo entrada{"3", "50", "3", "1.0", "4", QStringLiteral("/nonexistent/")};
    const ResultadoRiesgo sin = RecalculaRiesgo(sinArchivos.celdas, entrada, nullptr);
    EXPECT_TRUE(sin.calculable);
    EXPECT_EQ(sin.etiquetas["lblA(2)"], QString());
    EXPECT_EQ(sin.etiquetas["lblA(3)"], QString("100.0%"));
    ASSERT_EQ(sin.avisos.size(), 1);
}

// One trial that differs makes the part mixed, never a false negative or positive.
TEST(Riesgo, MuestraMixta)
{
    Estudio e = Perfecto();
    e.decision = [](int k, int t, int p) { return Uno(k == 1 && t == 2 && p == 7 ? false : p <= 25); };
    const ResultadoRiesgo r = e.Calcula();
    EXPECT_EQ(r.mixtos[0], 1);
    EXPECT_EQ(r.falsosNegativos[0], 0);
    EXPECT_EQ(r.falsosPositivos[0], 0);
    EXPECT_EQ(r.dentro[0].cuenta, 49);
    EXPECT_EQ(r.contraReferencia[0].cuenta, 49);
    EXPECT_EQ(r.sistema.cuenta, 49);
    EXPECT_EQ(r.codigos[6], u'x');
    // One rejection of 75 accept judgements of reference 1: 1 / 75 false alarms.
    EXPECT_EQ(r.etiquetas["lblAR(9)"], QString("1.3%"));
    EXPECT_EQ(r.etiquetas["lblAR(8)"], QString("0.0%"));
    EXPECT_EQ(r.etiquetas["lblBR(7)"], QString("0"));
}

// A statistic whose denominator is 0 has no value: blank and plain, never 0 with a colour. A new
// study (every decision and reference 0) and its mirror (every one 1).
TEST(Riesgo, EstadisticasSinDenominador)
{
    const struct
    {
        const char* decision;
        const char *fallo, *falsaAlarma; // "" blank
    } casos[] = {
        {"0", "0.0%", ""}, // no reference-1 part: no false-alarm rate
        {"1", "", "0.0%"}, // no reference-0 part: no miss rate
    };
    const QStringList kappas{"lblKAB", "lblKBC", "lblKAC", "lblKAR", "lblKBR", "lblKCR"};
    for (const auto& c : casos) {
        Estudio e;
        const QString d = QString::fromLatin1(c.decision);
        e.referencia = [d](int) { return d; };
        e.decision = [d](int, int, int) { return d; };
        const ResultadoRiesgo r = e.Calcula();
        ASSERT_TRUE(r.calculable) << c.decision;
        const ResultadoEstudio s = ResultadoEstudioRiesgo(r);
        for (const QString& k : kappas) {
            EXPECT_EQ(r.etiquetas[k], QString()) << c.decision << k.toStdString();
            EXPECT_FALSE(s.fondos.value(k)) << c.decision << k.toStdString();
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_FALSE(r.kappa[k]);
            EXPECT_FALSE(r.kappaReferencia[k]);
            EXPECT_EQ(r.tasaFallo[k].has_value(), *c.fallo != 0) << c.decision;
            EXPECT_EQ(r.tasaFalsaAlarma[k].has_value(), *c.falsaAlarma != 0) << c.decision;
        }
        for (const char* b : {"lblAR", "lblBR", "lblCR"}) {
            const QString fallo = QString(b) + "(8)", falsa = QString(b) + "(9)";
            EXPECT_EQ(r.etiquetas[fallo], QString(c.fallo)) << b;
            EXPECT_EQ(r.etiquetas[falsa], QString(c.falsaAlarma)) << b;
            EXPECT_EQ(s.fondos.value(fallo), *c.fallo ? std::optional<quint32>(kVerde) : std::nullopt) << b;
            EXPECT_EQ(s.fondos.value(falsa), *c.falsaAlarma ? std::optional<quint32>(kVerde) : std::nullopt)
                << b;
            // Effectiveness counts over the P parts, never none: every part matched its reference.
            EXPECT_EQ(r.etiquetas[QString(b) + "(3)"], QString("100.0%")) << b;
        }
    }
    // pe = 1 only when both raters use one and the same class; one constant rater gives kappa 0.
    EXPECT_FALSE(KappaRiesgo(0, 0, 0, 150, 150));
    EXPECT_FALSE(KappaRiesgo(150, 0, 0, 0, 150));
    EXPECT_EQ(KappaRiesgo(100, 50, 0, 0, 150), 0.0);
    EXPECT_EQ(KappaRiesgo(0, 150, 0, 0, 150), 0.0);
    // Kappa classes: above 0.75 green, 0.40 to 0.75 yellow, below red.
    EXPECT_NEAR(*KappaRiesgo(40, 10, 10, 40, 100), 0.6, 1e-12);
    EXPECT_NEAR(*KappaRiesgo(45, 5, 5, 45, 100), 0.8, 1e-12);
}

TEST(Riesgo, DeteccionDeSenales)
{
    const Criterios criterios = HazCriterios();
    const struct
    {
        const char* decimales;
        const char *l0, *l1, *l2, *grr, *corregido;
    } casos[] = {
        {"4", "dLSL = 16.0000 - 10.0000 = 6.0000", "dUSL = 41.0000 - 35.0000 = 6.0000",
         "%GRR = 6.00000 / 40.0000 = ", "15.0", nullptr},
        {"0", "dLSL = 16.0 - 10.0 = 6.0", "dUSL = 41.0 - 35.0 = 6.0", "%GRR = 6.00 / 40.0 = ", "15.0", "1"},
        {"9", "dLSL = 16.000000 - 10.000000 = 6.000000", "dUSL = 41.000000 - 35.000000 = 6.000000",
         "%GRR = 6.0000000 / 40.000000 = ", "15.0", "6"},
    };
    for (const auto& c : casos) {
        Estudio e = Deteccion();
        e.decimales = QString::fromLatin1(c.decimales);
        const ResultadoRiesgo r = e.Calcula(&criterios);
        ASSERT_TRUE(r.porcGrr) << c.decimales;
        EXPECT_EQ(r.etiquetas["Label4(0)"], QString(c.l0));
        EXPECT_EQ(r.etiquetas["Label4(1)"], QString(c.l1));
        EXPECT_EQ(r.etiquetas["Label4(2)"], QString(c.l2));
        EXPECT_EQ(r.etiquetas["lblGRR"], QString(c.grr));
        EXPECT_EQ(r.decimalesCorregidos.value_or("-"), QString(c.corregido ? c.corregido : "-"));
        EXPECT_EQ(r.etiquetas["Diagnostico"], QString("Condicional"));
        const ResultadoEstudio s = ResultadoEstudioRiesgo(r);
        EXPECT_EQ(s.fondos["lblGRR"], kAmarillo);
        EXPECT_EQ(s.guardados.last().second.toString(), QString("15.0"));
    }
}

// The grey zones for codes that do not form the five runs: from the last "-" of the leading run to
// the first "+" part and from the last "+" part to the first "-" of the trailing run. The codes are
// given in the order of the values 1..n, the parts handed over highest value first.
TEST(Riesgo, ZonasGrisesPorPatron)
{
    const struct
    {
        const char* codigos;
        int v1, v2, v3, v4; // 0: not determined
        int motivo;
    } casos[] = {
        {"---xx++++x--", 3, 6, 9, 11, 0},    // the five runs
        {"--x+x+++x--", 2, 4, 8, 10, 0},     // a mixed part inside the accepted run
        {"--x+xx+x++xx--", 2, 4, 10, 13, 0}, // several
        {"--x++-++x--", 2, 4, 8, 10, 0},     // a reject inside the accepted run
        {"--x-x++x+x--", 2, 6, 9, 11, 0},    // a reject and an accept inside the grey zones
        {"--++--", 2, 3, 4, 5, 0},           // no grey zone: the neighbours
        {"-+-", 1, 2, 2, 3, 0},
        {"x--x++-", 0, 0, 0, 0, 136}, // no leading "-" run
        {"+++x--", 0, 0, 0, 0, 136},
        {"", 0, 0, 0, 0, 136},
        {"--xx--", 0, 0, 0, 0, 132}, // no "+" part
        {"------", 0, 0, 0, 0, 132},
        {"--x++x", 0, 0, 0, 0, 137}, // no trailing "-" run
        {"--x++", 0, 0, 0, 0, 137},
    };
    for (const auto& c : casos) {
        const QString ordenados = QString::fromLatin1(c.codigos);
        QVector<double> valores;
        QString codigos;
        for (qsizetype i = ordenados.size(); i >= 1; --i) {
            valores << double(i);
            codigos += ordenados[i - 1];
        }
        const DeteccionSenal d = DetectaSenal(valores, codigos);
        EXPECT_EQ(d.determinada, c.motivo == 0) << c.codigos;
        EXPECT_EQ(d.motivo, c.motivo) << c.codigos;
        if (d.determinada) {
            EXPECT_EQ(d.v1, c.v1) << c.codigos;
            EXPECT_EQ(d.v2, c.v2) << c.codigos;
            EXPECT_EQ(d.v3, c.v3) << c.codigos;
            EXPECT_EQ(d.v4, c.v4) << c.codigos;
        }
    }
}

// 3 x 3 x 50 parts whose sorted codes read ----------xxx+xx++++++++++++++++++xxxxxx---------- (one
// accepted part inside the lower grey zone; part 16, accepted by the others, rejected in A3 and C2),
// computed independently by tests/studies/datos/riesgo_zona_gris.py: dLSL 0.4540 - 0.4380,
// dUSL 0.5779 - 0.5381, %GRR 27.9 (the first four code changes gave 13.6).
TEST(Riesgo, ParteMixtaEnLaZonaAceptada)
{
    const char* const decisiones[3][3] = {
        {"01110000111000011100001111000111100001110000111000",
         "01110000111000011100001111000111100001110000111000",
         "01110000111000001100001111000111100001110000111000"},
        {"01111000111000011100000110000111100001110001111000",
         "01110000111000011110001111000111100011110000111100",
         "11110000111100011100001111000111000001110000111000"},
        {"01110000111000011100001111000111100001110000111000",
         "01110000111000001100001111000111100001110000111000",
         "01110000111000011100001111000111100001110000111000"},
    };
    const QString referencia = QStringLiteral("01110000111000011100001111000111100001110000111000");
    const double valores[50] = {0.442,  0.4695, 0.4995, 0.5295, 0.56,   0.5904, 0.408,  0.438,  0.4652,
                                0.4952, 0.5252, 0.555,  0.5879, 0.404,  0.432,  0.461,  0.4909, 0.5209,
                                0.551,  0.5854, 0.4,    0.428,  0.457,  0.4866, 0.5167, 0.547,  0.5829,
                                0.6004, 0.424,  0.454,  0.4824, 0.5124, 0.543,  0.5804, 0.5979, 0.42,
                                0.449,  0.4781, 0.5081, 0.5381, 0.5779, 0.5954, 0.416,  0.4455, 0.4738,
                                0.5038, 0.5338, 0.565,  0.5929, 0.412};
    Estudio e;
    e.decision = [&](int k, int t, int p) {
        return QString(QChar::fromLatin1(decisiones[k - 1][t - 1][p - 1]));
    };
    e.referencia = [&](int p) { return QString(referencia[p - 1]); };
    e.valor = [&](int p) { return QString::number(valores[p - 1], 'g', 17); };
    e.tolerancia = QStringLiteral("0.1");
    const Criterios criterios = HazCriterios();
    const ResultadoRiesgo r = e.Calcula(&criterios);
    ASSERT_TRUE(r.calculable);
    EXPECT_EQ(r.codigos[15], u'x');
    ASSERT_TRUE(r.porcGrr);
    EXPECT_NEAR(*r.porcGrr, 27.9, 1e-9);
    EXPECT_EQ(r.etiquetas["Label4(0)"], QString("dLSL = 0.4540 - 0.4380 = 0.0160"));
    EXPECT_EQ(r.etiquetas["Label4(1)"], QString("dUSL = 0.5779 - 0.5381 = 0.0398"));
    EXPECT_EQ(r.etiquetas["lblGRR"], QString("27.9"));
    EXPECT_EQ(r.etiquetas["Diagnostico"], QString("Condicional"));
    EXPECT_EQ(ResultadoEstudioRiesgo(r).guardados.last().second.toString(), QString("27.9"));
}

// When %GRR cannot be found the labels say why; no number, no disposition, nothing saved for it.
TEST(Riesgo, GrrIndeterminado)
{
    const Criterios criterios = HazCriterios();
    const struct
    {
        std::function<void(Estudio&)> cambia;
        int motivo;
    } casos[] = {
        {[](Estudio& e) { e.valor = [](int p) { return QString::number(p); }; }, 136}, // codes "+..+-..-"
        {[](Estudio& e) { e.valor = [](int p) { return QString::number(51 - p); }; }, 137}, // "-..-+..+"
        {[](Estudio& e) { e.referencia = [](int) { return QString("0"); }; }, 132},         // no "+"
        {[](Estudio& e) { e.valor = [](int p) { return p == 20 ? QString(" ") : QString::number(p); }; },
         133},
        {[](Estudio& e) { e.tolerancia = "0"; }, 134},
        {[](Estudio& e) { e.tolerancia = "abc"; }, 134},
    };
    for (const auto& c : casos) {
        Estudio e = c.motivo == 136 || c.motivo == 137 ? Perfecto() : Deteccion();
        c.cambia(e);
        const ResultadoRiesgo r = e.Calcula(&criterios);
        EXPECT_TRUE(r.calculable) << c.motivo;
        EXPECT_FALSE(r.porcGrr) << c.motivo;
        EXPECT_EQ(r.etiquetas["Label4(2)"], Texto(0, c.motivo));
        EXPECT_EQ(r.etiquetas["lblGRR"], QString());
        EXPECT_EQ(r.etiquetas["Diagnostico"], QString());
        const ResultadoEstudio s = ResultadoEstudioRiesgo(r);
        EXPECT_FALSE(s.colorDiagnostico);
        EXPECT_TRUE(s.guardados.last().second.isNull());
        EXPECT_EQ(r.etiquetas["lblKAB"], QString(c.motivo == 136 || c.motivo == 137 ? "1.00" : "0.60"))
            << c.motivo;
    }
}

// Decisions other than 0/1 and reference values that are not numbers: named, nothing computed,
// and the save refuses the study.
TEST(Riesgo, EntradaInvalida)
{
    Estudio e = Perfecto();
    e.decision = [](int k, int t, int p) { return k == 2 && t == 3 && p == 4 ? QString("x") : Uno(p <= 25); };
    e.referencia = [](int p) { return p == 9 ? QString("2") : p == 10 ? QString() : Uno(p <= 25); };
    e.valor = [](int p) { return p == 5 ? QString("abc") : QString::number(p); };
    const ResultadoRiesgo r = e.Calcula();
    EXPECT_FALSE(r.calculable);
    EXPECT_EQ(r.decisionesInvalidas, QStringList({NombreLectura(2, 3, 4), "Refer " + Texto(0, 52) + " 9",
                                                  "Refer " + Texto(0, 52) + " 10"}));
    EXPECT_EQ(r.valoresInvalidos, QStringList({"Value " + Texto(0, 52) + " 5"}));
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_TRUE(r.avisos[0].startsWith(Texto(0, 130))); // no window's name: the worksheet gives it
    EXPECT_EQ(r.etiquetas["lblKAB"], TextoNoCalculable());
    EXPECT_EQ(r.etiquetas["lblTotInsp"], QString("50"));
    EXPECT_EQ(r.etiquetas["Diagnostico"], QString());
    EXPECT_TRUE(ResultadoEstudioRiesgo(r).guardados.last().second.isNull());
    try {
        CamposTablaRiesgo(e.celdas, 3, 3, 50);
        FAIL() << "the save took invalid cells";
    } catch (const ErrorDatos& x) {
        EXPECT_TRUE(x.descripcion().contains(NombreLectura(2, 3, 4)));
        EXPECT_TRUE(x.descripcion().contains("Value " + Texto(0, 52) + " 5"));
    }
    // A decision of a part beyond the study is not looked at.
    Estudio corto = Perfecto();
    corto.p = 20;
    corto.decision = [](int, int, int p) { return p == 30 ? QString("x") : Uno(p <= 25); };
    EXPECT_TRUE(corto.Calcula().calculable);
}

// Two appraisers: appraiser C and the kappas with C show nothing.
TEST(Riesgo, DosInspectores)
{
    Estudio e = Deteccion();
    e.n = 2;
    const ResultadoRiesgo r = e.Calcula();
    const ResultadoEstudio s = ResultadoEstudioRiesgo(r);
    for (const QString& nombre : EtiquetasRiesgo())
        if (nombre.startsWith("lblC") || nombre == "lblKBC" || nombre == "lblKAC") {
            EXPECT_EQ(r.etiquetas[nombre], QString()) << nombre.toStdString();
            EXPECT_FALSE(s.fondos.value(nombre)) << nombre.toStdString();
        }
    EXPECT_FALSE(r.etiquetas["lblKAB"].isEmpty());
    EXPECT_EQ(e.celdas.FilaMax(), FilaCodigoRiesgo(2, 3));
}

// A realistic study (3 x 3 x 50) computed independently with Python 3, standard library only, by
// tests/studies/datos/riesgo_referencia.py: kappas from the 2 x 2 tables, Clopper-Pearson bounds
// as beta quantiles (incomplete beta by continued fraction, inverted by bisection), rates and the
// signal-detection %GRR. The study is the record that script prints.
TEST(Riesgo, EstudioRealistaCalculadoConPython)
{
    const char* const decisiones[3][3] = {
        {"10110110011010011011000110011110011011100010100001",
         "10110010011010111011000010011110001011100010100001",
         "10111110011010111011000110011110001111100010100001"},
        {"11110110011010011011000110011110001011100110000001",
         "11110010011010111011000010011110001011100010100001",
         "10110010011010111011000110011110001011100010100001"},
        {"10111110011010011011000110011110001011100010000001",
         "10110010011010111011000010011110001011100011100001",
         "10110010011010011011000110011110001111100010100001"},
    };
    const QString referencia = QStringLiteral("10110010011010011011000110011110001011100010100001");
    const double valores[50] = {0.5394, 0.4486, 0.5168, 0.5353, 0.5533, 0.4497, 0.5253, 0.4365, 0.4297,
                                0.4819, 0.4663, 0.5751, 0.5012, 0.4111, 0.4435, 0.485,  0.4553, 0.5797,
                                0.5115, 0.525,  0.4176, 0.4028, 0.4162, 0.5493, 0.5108, 0.407,  0.5671,
                                0.513,  0.4777, 0.4998, 0.5284, 0.5845, 0.5889, 0.5598, 0.5402, 0.5511,
                                0.4804, 0.5026, 0.478,  0.4254, 0.565,  0.4411, 0.504,  0.5532, 0.5455,
                                0.5801, 0.5739, 0.4104, 0.433,  0.4788};
    Estudio e;
    e.decision = [&](int k, int t, int p) {
        return QString(QChar::fromLatin1(decisiones[k - 1][t - 1][p - 1]));
    };
    e.referencia = [&](int p) { return QString(referencia[p - 1]); };
    e.valor = [&](int p) { return QString::number(valores[p - 1], 'g', 17); };
    e.tolerancia = QStringLiteral("0.1");
    const Criterios criterios = HazCriterios();
    const ResultadoRiesgo r = e.Calcula(&criterios);
    ASSERT_TRUE(r.calculable);

    // What the script printed.
    const double kappas[3] = {0.8932764141, 0.9066666667, 0.9066666667};
    const double kappasRef[3] = {0.8935037274, 0.8933901919, 0.9066666667};
    const struct
    {
        const Proporcion& pr;
        int cuenta;
        double inferior, superior;
    } proporciones[] = {
        {r.dentro[0], 44, 0.7568986833, 0.9546646792},
        {r.contraReferencia[0], 44, 0.7568986833, 0.9546646792},
        {r.dentro[1], 44, 0.7568986833, 0.9546646792},
        {r.contraReferencia[1], 44, 0.7568986833, 0.9546646792},
        {r.dentro[2], 43, 0.7326039975, 0.9418082997},
        {r.contraReferencia[2], 43, 0.7326039975, 0.9418082997},
        {r.sistema, 40, 0.6628168916, 0.8996977625},
        {r.sistemaReferencia, 40, 0.6628168916, 0.8996977625},
    };
    const int mixtos[3] = {6, 6, 7};
    const double fallo[3] = {0.0897435897, 0.0769230769, 0.0641025641};
    const double falsaAlarma[3] = {0.0138888889, 0.0277777778, 0.0277777778};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(r.kappa[i].value_or(-1), kappas[i], 1e-9) << i;
        EXPECT_NEAR(r.kappaReferencia[i].value_or(-1), kappasRef[i], 1e-9) << i;
        EXPECT_EQ(r.mixtos[i], mixtos[i]) << i;
        EXPECT_EQ(r.falsosNegativos[i] + r.falsosPositivos[i], 0) << i;
        EXPECT_NEAR(r.tasaFallo[i].value_or(-1), fallo[i], 1e-9) << i;
        EXPECT_NEAR(r.tasaFalsaAlarma[i].value_or(-1), falsaAlarma[i], 1e-9) << i;
    }
    // The F files hold 4 to 5 significant digits.
    for (const auto& c : proporciones) {
        EXPECT_EQ(c.pr.cuenta, c.cuenta);
        ASSERT_TRUE(c.pr.inferior && c.pr.superior);
        EXPECT_NEAR(*c.pr.inferior, c.inferior, 2e-5) << c.cuenta;
        EXPECT_NEAR(*c.pr.superior, c.superior, 2e-5) << c.cuenta;
    }
    // Codes sorted ----------xxxx++++++++++++++++++++++xxxxxx--------
    // dLSL 0.4553 - 0.4365 = 0.0188; dUSL 0.5650 - 0.5402 = 0.0248; %GRR 21.8
    EXPECT_EQ(r.etiquetas["Label4(0)"], QString("dLSL = 0.4553 - 0.4365 = 0.0188"));
    EXPECT_EQ(r.etiquetas["Label4(1)"], QString("dUSL = 0.5650 - 0.5402 = 0.0248"));
    EXPECT_NEAR(*r.porcGrr, 21.8, 1e-9);
    EXPECT_EQ(r.etiquetas["lblGRR"], QString("21.8"));
    EXPECT_EQ(r.etiquetas["lblKAB"], QString("0.89"));
    EXPECT_EQ(r.etiquetas["lblA(2)"], QString("95.5%"));
    EXPECT_EQ(r.etiquetas["lblC(4)"], QString("73.3%"));
    EXPECT_EQ(r.etiquetas["lblAR(8)"], QString("9.0%"));
    EXPECT_EQ(r.etiquetas["Diagnostico"], QString("Condicional"));
    const ResultadoEstudio s = ResultadoEstudioRiesgo(r);
    EXPECT_EQ(s.fondos["lblAR(3)"], kAmarillo); // 88% effective
    EXPECT_EQ(s.fondos["lblAR(8)"], kRojo);     // 9% missed
    EXPECT_EQ(s.fondos["lblAR(9)"], kVerde);    // 1.4% false alarms
    EXPECT_EQ(s.fondos["lblKAB"], kVerde);
}
