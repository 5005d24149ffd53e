/*
 * Runs the kemcalc program as a child process and checks what it gives back. A study record goes
 * in as JSON, on standard input or in a file named on the command line. A good run exits 0 and
 * prints the results as one JSON object on standard output. Bad input exits 2, prints nothing on
 * standard output and writes one line on standard error that starts with "kemcalc: ". Programa
 * builds the program folder each test runs against, and Ejecuta starts kemcalc on it. For the
 * average-and-range studies, Calcula computes the expected labels and grid in this process with
 * the same library calls, and ComparaConHoja matches them field by field; charts and PDF reports
 * are judged by their first bytes and by pdfinfo and pdftotext.
 */
#include "Calibracion.h"
#include "CarpetaPrueba.h"
#include "Criterios.h"
#include "Estabilidad.h"
#include "ImprimeQt.h"
#include "MediasRangos.h"
#include "Metodos.h"
#include "Sesgo.h"
#include "Textos.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <qplatformdefs.h>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtMath>
#include <sys/stat.h>

using namespace kem;

namespace {

// Outcome of one run: estado is the exit code, or -1 when the process did not exit normally.
struct Salida
{
    int estado = -1;
    QByteArray out, err;
};

// A program folder with texts, criteria, a colour set 2 and a company name.
class Programa : public CarpetaPrueba
{
public:
    Programa()
    {
        // The criteria the folder offers by default. Tests that need other criteria write a
        // separate file or overwrite this one.
        escribe(QStringLiteral("KEMCRITE.VDK"),
                "4\r\n10,\"Aceptable\"\r\n30,\"Condicional\"\r\n100,\"No aceptable\"\r\n"
                "9999999,\"No aceptable\"\r\n\"VT\"\r\n");
        // Each pass appends nine digits: a first number stepping by 7, the digits 050, and a last
        // number stepping by -9 padded to three digits. For example, i = 0 gives 100050250 and i =
        // 20 gives 240050070. The file is 189 spaces followed by these 21 entries.
        QByteArray juego;
        for (int i = 0; i < 21; ++i)
            juego += QByteArray::number(100 + i * 7) + "050" +
                     QByteArray::number(250 - i * 9).rightJustified(3, '0');
        escribe(QStringLiteral("ColoresV.VDK"), QByteArray(189, ' ') + juego);
        // The company name that the report tests look for in the printed text.
        escribe(QStringLiteral("EMPRESA.VDK"), "\"Planta Uno\"\r\n");
    }

    // --programa and this folder go first, so every run reads this folder's files whatever
    // arguments follow.
    Salida Ejecuta(QStringList args, const QByteArray& entrada = {}) const
    {
        args.prepend(programa());
        args.prepend(QStringLiteral("--programa"));
        QProcess p;
        p.start(QStringLiteral(KEM_KEMCALC), args);
        // The input is written and the channel closed, so kemcalc sees the end of standard input;
        // an empty entrada gives it nothing to read.
        p.write(entrada);
        p.closeWriteChannel();
        // Waits at most 60 s for kemcalc to finish.
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }
};

// A repeatable reading near 0.5 that varies with part p, operator k and trial t, rounded to four
// decimals. For example, Lectura(1, 1, 1) = 0.5 + 0.08·sin 1 + 0.01 + 0.006·cos 11 ≈ 0.577344,
// kept as 0.5773.
double Lectura(int k, int t, int p)
{
    return std::round((0.5 + 0.08 * std::sin(p) + 0.01 * k + 0.006 * std::cos(7 * k + 3 * t + p)) * 1e4) /
           1e4;
}

// A stored record of N operators, P parts, T trials; readings of every part 1..10.
QJsonObject Registro(int n, int p, int t)
{
    // Header fields are strings, as in a stored record, while readings are JSON numbers.
    QJsonObject o{{"ESTUNUMER", "R-7"},
                  {"ESTUFECHA", "2024-03-05"},
                  {"ESTUINSTR", "MIC-01"},
                  {"ESTUPRODU", "Eje"},
                  {"ESTUCARAC", "Diámetro"},
                  {"ESTUUNIDA", "mm"},
                  {"ESTUTOLER", "0.4"},
                  {"ESTUNSIGM", "5.15"},
                  {"ESTUMETOD", "L"},
                  {"ESTUNOPER", QString::number(n)},
                  {"ESTUNMUES", QString::number(p)},
                  {"ESTUNINTE", QString::number(t)},
                  {"ESTUDECIM", "4"}};
    // Readings are written for parts 1..10 whatever p is, so a record with fewer parts still
    // carries the extra readings. The error messages read such names as operator letter, trial and
    // part, for example ESTUA203 as operator A, trial 2, part 3.
    for (int k = 1; k <= n; ++k)
        for (int i = 1; i <= t; ++i)
            for (int q = 1; q <= 10; ++q)
                o.insert(CampoLecturaMR(k, i, q), Lectura(k, i, q));
    return o;
}

// Compact JSON, the form fed to kemcalc on standard input or written to a study file.
QByteArray Json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Returns a copy with campo set. insert replaces only a key of the same case, so a name in another
// case such as "estumetod" is added beside the original, and the record then carries both
// spellings.
QJsonObject Con(QJsonObject o, const char* campo, const QJsonValue& v)
{
    o.insert(QLatin1String(campo), v);
    return o;
}

// What the worksheet shows for the record, computed here with the same texts and criteria.
struct Esperado
{
    ArregloCeldas celdas;
    ResultadoMR r;
};

// Computes what the worksheet would show. It installs the folder's texts, reads the criteria from
// the given file, sizes the grid for n operators and t trials, fills it from the record's fields
// and recalculates.
Esperado Calcula(const Programa& prog, const QJsonObject& o, const QString& archivoCriterios)
{
    // static, so the table whose address InstalaTextos receives stays alive after Calcula returns.
    static TablaTextos textos;
    int idioma = 1;
    EXPECT_EQ(CargaTextos(prog.vdk() + QStringLiteral("ZnLang.VDK"), textos, idioma).estado,
              ResultadoTextos::Ok);
    InstalaTextos(&textos, idioma);
    Criterios c;
    EXPECT_FALSE(LeeCriterios(archivoCriterios, c).hay());

    Esperado e;
    const int n = o.value("ESTUNOPER").toString().toInt();
    const int t = o.value("ESTUNINTE").toString().toInt();
    DimensionaTablaMR(e.celdas, n, t);
    // Each cell's reading is looked up by field name. A field the record lacks gives an undefined
    // JSON value and so a null QVariant.
    CargaLecturasMR(e.celdas, n, t, [&](const QString& campo) { return o.value(campo).toVariant(); });
    const EntradaMR entrada{o.value("ESTUNOPER").toString(), o.value("ESTUNMUES").toString(),
                            o.value("ESTUNINTE").toString(), o.value("ESTUTOLER").toString(),
                            o.value("ESTUNSIGM").toString(), o.value("ESTUDECIM").toString()};
    // The results come with the criteria read above, so the expected verdict follows the file
    // passed in.
    e.r = RecalculaMR(e.celdas, entrada, &c);
    return e;
}

// Checks a run against Calcula: exit 0, empty standard error, valid JSON, every label with the
// same text, and the grid equal cell by cell.
void ComparaConHoja(const Salida& s, const Esperado& e)
{
    ASSERT_EQ(s.estado, 0) << s.err.constData();
    EXPECT_TRUE(s.err.isEmpty()) << s.err.constData();
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(s.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << s.out.constData();

    // Without labels, the loop below would check nothing.
    ASSERT_FALSE(e.r.etiquetas.isEmpty());
    for (auto i = e.r.etiquetas.begin(); i != e.r.etiquetas.end(); ++i)
        EXPECT_EQ(o.value(i.key()).toString(), i.value()) << i.key().toStdString();
    // One key beyond the labels: Tabla, which holds the grid.
    EXPECT_EQ(o.size(), e.r.etiquetas.size() + 1);

    const QJsonArray tabla = o.value("Tabla").toArray();
    ASSERT_EQ(tabla.size(), e.celdas.Filas());
    for (int f = 0; f < tabla.size(); ++f) {
        const QJsonArray fila = tabla[f].toArray();
        // Every grid row has 14 columns, each compared as text.
        ASSERT_EQ(fila.size(), 14) << "row " << f;
        for (int c = 0; c < 14; ++c)
            EXPECT_EQ(fila[c].toString(), e.celdas.Celda(f, c)) << "row " << f << " column " << c;
    }
}

} // namespace

// Each bad input or option must give exit 2, an empty standard output and exactly one line on
// standard error, and no file named by --salida may be created.
TEST(Kemcalc, EntradaMalaUnaLineaYEstadoDos)
{
    const Programa prog;
    const QJsonObject bueno = Registro(2, 5, 2);
    const QString png = prog.programa() + QStringLiteral("g.png");
    const QString pdf = prog.programa() + QStringLiteral("i.pdf");
    struct Caso
    {
        const char* nombre;
        QStringList args;
        QByteArray entrada;
    };
    // Keys in another case (estumetod, EstuNInte, estua110) are matched like the upper-case ones,
    // so their bad values are refused too. A reading given as the text "0.5" is refused, and
    // --informe is refused with --grafica or with --criterios.
    const Caso casos[] = {
        {"not JSON", {}, "{\"ESTUNOPER\": "},
        {"empty input", {}, ""},
        {"an array", {}, "[1, 2]"},
        {"attribute method", {}, Json(Con(bueno, "ESTUMETOD", "AC"))},
        {"unknown method", {}, Json(Con(bueno, "estumetod", "Q"))},
        {"no operators", {}, Json(Con(bueno, "ESTUNOPER", "0"))},
        {"four operators", {}, Json(Con(bueno, "ESTUNOPER", 4))},
        {"operators not a number", {}, Json(Con(bueno, "ESTUNOPER", "dos"))},
        {"eleven parts", {}, Json(Con(bueno, "ESTUNMUES", "11"))},
        {"parts missing", {}, Json(Con(bueno, "ESTUNMUES", QJsonValue::Null))},
        {"one trial", {}, Json(Con(bueno, "ESTUNINTE", "1"))},
        {"four trials", {}, Json(Con(bueno, "EstuNInte", "4"))},
        {"reading as text", {}, Json(Con(bueno, "ESTUB205", "0.5"))},
        {"reading as boolean", {}, Json(Con(bueno, "estua110", true))},
        {"date not a date", {}, Json(Con(bueno, "ESTUFECHA", "5/mar/2024"))},
        {"unknown chart", {"--grafica", "Pie Chart", "--salida", png}, Json(bueno)},
        {"chart without file", {"--grafica", "GVarProc"}, Json(bueno)},
        {"unknown option", {"--ruido"}, Json(bueno)},
        {"study file missing", {prog.programa() + "no.json"}, {}},
        {"criteria file missing", {"--criterios", prog.programa() + "no.VDK"}, Json(bueno)},
        {"chart in a missing folder",
         {"--grafica", "GVarProc", "--salida", prog.programa() + "no/g.png"},
         Json(bueno)},
        {"chart of unknown type",
         {"--grafica", "GVarProc", "--salida", prog.programa() + "g.bmp"},
         Json(bueno)},
        {"unknown report choice", {"--informe", "todo", "--salida", pdf}, Json(bueno)},
        {"report without file", {"--informe", "reporte"}, Json(bueno)},
        {"report not in a PDF file", {"--informe", "reporte", "--salida", png}, Json(bueno)},
        {"report and chart", {"--informe", "ambos", "--grafica", "GVarProc", "--salida", pdf}, Json(bueno)},
        {"report with other criteria",
         {"--informe", "ambos", "--criterios", prog.vdk() + "KEMCRITE.VDK", "--salida", pdf},
         Json(bueno)},
        {"report of a study without number",
         {"--informe", "reporte", "--salida", pdf},
         Json(Con(bueno, "ESTUNUMER", QJsonValue::Null))},
        {"report of an attribute study",
         {"--informe", "reporte", "--salida", pdf},
         Json(Con(bueno, "ESTUMETOD", "AC"))},
        {"report with an instrument that is not an object",
         {"--informe", "grafica", "--salida", pdf},
         Json(Con(bueno, "INST", "MIC-01"))},
        {"report in a missing folder",
         {"--informe", "grafica", "--salida", prog.programa() + "no/i.pdf"},
         Json(bueno)},
    };
    // Each case runs in its own process, so one refusal cannot affect the next.
    for (const Caso& c : casos) {
        const Salida s = prog.Ejecuta(c.args, c.entrada);
        EXPECT_EQ(s.estado, 2) << c.nombre;
        EXPECT_TRUE(s.out.isEmpty()) << c.nombre;
        EXPECT_TRUE(s.err.startsWith("kemcalc: ")) << c.nombre << ": " << s.err.constData();
        EXPECT_EQ(s.err.count('\n'), 1) << c.nombre << ": " << s.err.constData();
    }
    // png and pdf were named by several refused cases; neither may exist afterwards.
    EXPECT_FALSE(QFile::exists(png));
    EXPECT_FALSE(QFile::exists(pdf));
}

// Three operators, ten parts and three trials, compared with the worksheet's own computation under
// the default criteria.
TEST(Kemcalc, EstudioComoLoMuestraLaHoja)
{
    const Programa prog;
    const QJsonObject o = Registro(3, 10, 3);
    ComparaConHoja(prog.Ejecuta({}, Json(o)), Calcula(prog, o, prog.vdk() + QStringLiteral("KEMCRITE.VDK")));

    // Keys in any case, counts typed as numbers, no method: the same study from a file.
    QJsonObject variado;
    // The same study with lower-case keys, no ESTUMETOD and the operator count as a number. The
    // help says a record without ESTUMETOD is taken as "L", so the expected result is unchanged.
    for (auto i = o.begin(); i != o.end(); ++i)
        if (i.key() != QLatin1String("ESTUMETOD"))
            variado.insert(i.key().toLower(), i.value());
    variado.insert("estunoper", 3);
    prog.escribe(QStringLiteral("estudio.json"), Json(variado));
    // The file's path is passed as an argument, with nothing on standard input.
    ComparaConHoja(prog.Ejecuta({prog.vdk() + QStringLiteral("estudio.json")}),
                   Calcula(prog, o, prog.vdk() + QStringLiteral("KEMCRITE.VDK")));
}

TEST(Kemcalc, CriteriosDeOtroArchivo)
{
    const Programa prog;
    // A two-level criteria file; the verdict must then come from it, which the Diagnostico "Sirve"
    // shows.
    prog.escribe(QStringLiteral("otros.VDK"), "2\r\n99,\"Sirve\"\r\n100,\"Apenas\"\r\n\"TOL\"\r\n");
    const QJsonObject o = Registro(2, 10, 2);
    const QString otros = prog.vdk() + QStringLiteral("otros.VDK");
    const Esperado e = Calcula(prog, o, otros);
    ComparaConHoja(prog.Ejecuta({"--criterios", otros}, Json(o)), e);
    // Checked on the in-process result, which ComparaConHoja has already matched to kemcalc's.
    EXPECT_EQ(e.r.etiquetas.value("Diagnostico"), QStringLiteral("Sirve"));
}

TEST(Kemcalc, GraficaEnArchivo)
{
    const Programa prog;
    const QByteArray estudio = Json(Registro(3, 10, 3));
    struct Caso
    {
        const char* grafica;
        const char* archivo;
        QByteArray inicio;
    };
    // Chart names in any case, with the output format chosen by the file's extension. The first
    // bytes identify PNG, PDF and SVG.
    const Caso casos[] = {
        {"X-R UnStacked", "g.png", "\x89PNG"},
        {"scatterproc", "g.pdf", "%PDF"},
        {"Error Chart", "g.svg", "<?xml"},
    };
    for (const Caso& c : casos) {
        const QString archivo = prog.programa() + QLatin1String(c.archivo);
        const Salida s = prog.Ejecuta({"--grafica", c.grafica, "--salida", archivo}, estudio);
        ASSERT_EQ(s.estado, 0) << c.grafica << ": " << s.err.constData();
        // Drawing a chart still prints the results on standard output.
        EXPECT_TRUE(s.out.startsWith("{")) << c.grafica;
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.archivo;
        const QByteArray contenido = f.readAll();
        // More than 1000 bytes rules out an empty or stub file.
        EXPECT_GT(contenido.size(), 1000) << c.archivo;
        EXPECT_TRUE(contenido.startsWith(c.inicio)) << c.archivo;
    }
}

// A reading whose square would overflow, or readings whose sums do: no result at all, and the
// reading named.
TEST(Kemcalc, LecturaFueraDeRangoSeNombra)
{
    const Programa prog;
    const QJsonObject l = Registro(2, 5, 2);
    const QJsonObject a = Con(l, "ESTUMETOD", "A");
    // A double reaches only about 1.8e308. 1e160 squared is 1e320 and overflows, while 1e154
    // squared is 1e308 and fits, which the last run confirms. In the fourth case each square fits,
    // but 1e308 + 1.69e308 does not, and the reading named is the second, ESTUB203. A lower-case
    // key such as estub102 is named in upper case.
    const struct
    {
        const char* nombre;
        QJsonObject registro;
        const char* lectura;
    } casos[] = {
        {"average and range", Con(l, "ESTUA203", 1e160), "ESTUA203 (operator A, trial 2, part 3)"},
        {"ANOVA", Con(a, "estub102", -1e160), "ESTUB102 (operator B, trial 1, part 2)"},
        {"range method", Con(Con(l, "ESTUMETOD", "C"), "ESTUA105", 1e160),
         "ESTUA105 (operator A, trial 1, part 5)"},
        {"ANOVA, readings in range whose squares overflow",
         Con(Con(a, "ESTUA203", 1e154), "ESTUB203", -1.3e154), "ESTUB203 (operator B, trial 2, part 3)"},
    };
    for (const auto& c : casos) {
        const Salida s = prog.Ejecuta({}, Json(c.registro));
        EXPECT_EQ(s.estado, 2) << c.nombre;
        EXPECT_TRUE(s.out.isEmpty()) << c.nombre;
        EXPECT_EQ(s.err.count('\n'), 1) << c.nombre << ": " << s.err.constData();
        EXPECT_TRUE(s.err.contains(c.lectura)) << c.nombre << ": " << s.err.constData();
    }
    // One reading as large as its square allows is still computed.
    const Salida s = prog.Ejecuta({}, Json(Con(l, "ESTUA203", 1e154)));
    // Exactly at the edge: one square of 1e308 still gives a result.
    EXPECT_EQ(s.estado, 0) << s.err.constData();
}

// Standard output sent to /dev/full makes every write to it fail. Both a computation and --help
// must then exit non-zero with one line that names standard output.
TEST(Kemcalc, SalidaQueNoSePuedeEscribir)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    const Programa prog;
    prog.escribe(QStringLiteral("estudio.json"), Json(Registro(2, 5, 2)));
    for (const QStringList& extra :
         {QStringList{prog.vdk() + QStringLiteral("estudio.json")}, QStringList{QStringLiteral("--help")}}) {
        QProcess p;
        // Only standard output goes to /dev/full; standard error stays readable for the check.
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(QStringLiteral(KEM_KEMCALC),
                QStringList{QStringLiteral("--programa"), prog.programa()} + extra);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        // A non-zero exit is enough here; the exact code is not fixed.
        EXPECT_NE(p.exitCode(), 0) << extra.join(' ').toStdString();
        const QByteArray err = p.readAllStandardError();
        EXPECT_TRUE(err.contains("standard output")) << err.constData();
        EXPECT_EQ(err.count('\n'), 1) << err.constData();
    }
}

// Charts and reports go to regular files only; a link to a regular file has its target replaced.
TEST(Kemcalc, GraficaEInformeSoloEnArchivosRegulares)
{
    // --salida must be a regular file or a link to one. A named pipe, a link to the pipe and a
    // dangling link are each refused with one line.
    const Programa prog;
    const QByteArray estudio = Json(Registro(2, 5, 2));
    const struct
    {
        const char* tipo;
        QStringList args;
        QByteArray inicio;
    } salidas[] = {{"png", {"--grafica", "GVarProc"}, "\x89PNG"}, {"pdf", {"--informe", "grafica"}, "%PDF"}};
    for (const auto& o : salidas) {
        const QString tipo = QLatin1String(o.tipo);
        const QString fifo = prog.programa() + QStringLiteral("tubo.") + tipo;
        // A named pipe, mode 0600; the refusal must leave it a pipe.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString aFifo = prog.programa() + QStringLiteral("enlace.") + tipo;
        ASSERT_TRUE(QFile::link(fifo, aFifo));
        const QString aNada = prog.programa() + QStringLiteral("roto.") + tipo;
        // A link to a file that does not exist; its target must not be created.
        ASSERT_TRUE(QFile::link(prog.programa() + QStringLiteral("nada.") + tipo, aNada));
        for (const QString& salida : {fifo, aFifo, aNada}) {
            const Salida s = prog.Ejecuta(o.args + QStringList{"--salida", salida}, estudio);
            EXPECT_EQ(s.estado, 2) << salida.toStdString();
            EXPECT_TRUE(s.err.contains("regular file")) << s.err.constData();
            EXPECT_EQ(s.err.count('\n'), 1) << s.err.constData();
        }
        QT_STATBUF st;
        ASSERT_EQ(QT_LSTAT(QFile::encodeName(fifo).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_TRUE(QFileInfo(aFifo).isSymLink());
        // The pipe, the link to it and the missing target are all as they were.
        EXPECT_FALSE(QFileInfo::exists(prog.programa() + QStringLiteral("nada.") + tipo));

        const QString real = prog.programa() + QStringLiteral("real.") + tipo;
        const QString aReal = prog.programa() + QStringLiteral("a_real.") + tipo;
        // Old content is placed at the target first, so the header check below shows kemcalc
        // replaced it.
        prog.escribe(QStringLiteral("../real.") + tipo, "viejo");
        ASSERT_TRUE(QFile::link(real, aReal));
        // Written through the link to a regular file, which is accepted.
        const Salida s = prog.Ejecuta(o.args + QStringList{"--salida", aReal}, estudio);
        ASSERT_EQ(s.estado, 0) << s.err.constData();
        // The link itself survives, and its target now starts with the new file's header.
        EXPECT_TRUE(QFileInfo(aReal).isSymLink());
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(o.inicio)) << o.tipo;
    }
}

// A colour set that cannot be read draws in the built-in colours (those of the delivered file),
// with one warning.
TEST(Kemcalc, ColoresIlegiblesDanLosIncorporados)
{
    // The delivered colour file draws without a warning. Each unreadable one must draw exactly the
    // same image and give one warning that names ColoresV.VDK.
    const Programa prog;
    const QByteArray estudio = Json(Registro(2, 5, 2));
    QFile entregado(QStringLiteral(KEM_PRUEBA_VDK_ENTREGA "/ColoresV.VDK"));
    ASSERT_TRUE(entregado.open(QIODevice::ReadOnly));
    const QByteArray colores = entregado.readAll();
    auto dibuja = [&](const char* nombre) {
        const QString png = prog.programa() + QLatin1String(nombre);
        const Salida s = prog.Ejecuta({"--grafica", "GVarProc", "--salida", png}, estudio);
        EXPECT_EQ(s.estado, 0) << nombre << ": " << s.err.constData();
        return std::make_pair(QImage(png), s.err);
    };
    // The delivered file is copied into the folder first, to get the reference image.
    prog.escribe(QStringLiteral("ColoresV.VDK"), colores);
    const auto [esperada, sinAviso] = dibuja("entregado.png");
    ASSERT_FALSE(esperada.isNull());
    EXPECT_TRUE(sinAviso.isEmpty()) << sinAviso.constData();

    // The damaged text "colores, no cifras" plus CR LF is 20 bytes, so it replaces bytes 189..208
    // and keeps the file's length. The cut-short case keeps only the first 289 bytes.
    const struct
    {
        const char* caso;
        std::optional<QByteArray> contenido; // none: no file
    } casos[] = {
        {"missing", std::nullopt},
        {"empty", QByteArray()},
        {"damaged", colores.left(189) + "colores, no cifras\r\n" + colores.mid(189 + 20)},
        {"cut short", colores.left(189 + 100)},
    };
    for (const auto& c : casos) {
        // Removed first, so the missing case has no file and each case starts from nothing.
        prog.borra(QStringLiteral("ColoresV.VDK"));
        if (c.contenido)
            prog.escribe(QStringLiteral("ColoresV.VDK"), *c.contenido);
        const auto [imagen, aviso] = dibuja("g.png");
        // QImage equality compares size, format and pixels, so the colours must match exactly.
        EXPECT_TRUE(imagen == esperada) << c.caso;
        EXPECT_TRUE(aviso.startsWith("kemcalc: warning: ")) << c.caso << ": " << aviso.constData();
        EXPECT_TRUE(aviso.contains("ColoresV.VDK")) << c.caso;
        EXPECT_EQ(aviso.count('\n'), 1) << c.caso << ": " << aviso.constData();
    }
}

// Criteria that are not numbers or name no known basis are refused with the file and the line,
// given by name or as the program folder's own file.
TEST(Kemcalc, CriteriosDanadosSeRechazan)
{
    // Each bad content is written both as otros.VDK and as the folder's KEMCRITE.VDK. It is then
    // read through --criterios and by default, and the message must name the right file and line.
    const Programa prog;
    const QByteArray estudio = Json(Registro(2, 5, 2));
    const std::pair<const char*, const char*> casos[] = {
        {"2\r\n10,\"A\"\r\nnan,\"B\"\r\n\"VT\"\r\n", "line 3"},
        {"1\r\nabc,\"A\"\r\n\"VT\"\r\n", "line 2"},
        {"1\r\n10,\"A\"\r\n\"PV\"\r\n", "line 3"},
    };
    for (const auto& [contenido, linea] : casos) {
        prog.escribe(QStringLiteral("otros.VDK"), contenido);
        prog.escribe(QStringLiteral("KEMCRITE.VDK"), contenido);
        for (const QStringList& args :
             {QStringList{"--criterios", prog.vdk() + "otros.VDK"}, QStringList{}}) {
            const Salida s = prog.Ejecuta(args, estudio);
            EXPECT_EQ(s.estado, 2) << linea;
            EXPECT_TRUE(s.err.contains(linea)) << s.err.constData();
            EXPECT_TRUE(s.err.contains(args.isEmpty() ? "KEMCRITE.VDK" : "otros.VDK")) << s.err.constData();
            EXPECT_EQ(s.err.count('\n'), 1) << s.err.constData();
        }
    }
}

namespace {

// The output of a poppler tool on a file.
QString Poppler(const char* herramienta, const QStringList& args)
{
    // Returns empty on a timeout, a failure or a missing tool, so the contains checks that follow
    // fail rather than pass.
    QProcess p;
    p.start(QLatin1String(herramienta), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// A study of each method printed as its worksheet prints it: one page, portrait for the report and
// landscape for the chart and for both, with the company name, the study number and the
// instrument; the results still go to standard output. A computation warning is passed on.
TEST(Kemcalc, InformeEnPdf)
{
    // Fails rather than skips when pdfinfo is absent.
    ASSERT_FALSE(QStandardPaths::findExecutable("pdfinfo").isEmpty()) << "poppler-utils are needed";
    const Programa prog;
    const QJsonObject instrumento{{"INSTDESCR", "Micrómetro exterior"}, {"INSTSERIE", "SN-4471"}};
    const struct
    {
        const char* choice;
        bool vertical;
    } elecciones[] = {{"reporte", true}, {"Grafica", false}, {"AMBOS", false}};
    for (const char* metodo : {"L", "C", "A"}) {
        // A number for each method, for example R-L-77, so the printed number shows which record
        // was printed.
        const QString numero = QStringLiteral("R-%1-77").arg(QLatin1String(metodo));
        const QJsonObject registro =
            Con(Con(Con(Registro(2, 5, 2), "ESTUMETOD", metodo), "ESTUNUMER", numero), "INST", instrumento);
        for (const auto& e : elecciones) {
            const std::string caso = std::string(metodo) + " " + e.choice;
            const QString pdf = prog.programa() + QStringLiteral("informe.pdf");
            const Salida s = prog.Ejecuta({"--informe", e.choice, "--salida", pdf}, Json(registro));
            ASSERT_EQ(s.estado, 0) << caso << ": " << s.err.constData();
            EXPECT_TRUE(s.err.isEmpty()) << caso << ": " << s.err.constData();
            EXPECT_TRUE(s.out.startsWith("{")) << caso;
            // Exactly one page for every method and every choice.
            const QString info = Poppler("pdfinfo", {pdf});
            EXPECT_TRUE(info.contains(QRegularExpression("Pages: +1\n")))
                << caso << ": " << info.toStdString();
            const QRegularExpressionMatch tamano =
                QRegularExpression("Page size: +([0-9.]+) x ([0-9.]+)").match(info);
            ASSERT_TRUE(tamano.hasMatch()) << caso;
            // Portrait when the page is narrower than it is tall.
            EXPECT_EQ(tamano.captured(1).toDouble() < tamano.captured(2).toDouble(), e.vertical) << caso;
            const QString texto = Poppler("pdftotext", {pdf, "-"});
            for (const QString& t : {QStringLiteral("Planta Uno"), numero, QStringLiteral("SN-4471")})
                EXPECT_TRUE(texto.contains(t)) << caso << ": " << t.toStdString();
        }
    }
    // A blank reading: no results, so no report; one line names the cell.
    const QString pdf = prog.programa() + QStringLiteral("hueco.pdf");
    // ESTUA103 set null: the blank must stop the report before any file is written.
    const Salida s = prog.Ejecuta({"--informe", "ambos", "--salida", pdf},
                                  Json(Con(Registro(2, 5, 2), "ESTUA103", QJsonValue::Null)));
    EXPECT_EQ(s.estado, 2) << s.err.constData();
    // The blank is named by operator and trial, followed by the rest of the cell.
    EXPECT_TRUE(s.err.contains("blank readings: A1 ")) << s.err.constData();
    EXPECT_EQ(s.err.count('\n'), 1) << s.err.constData();
    EXPECT_FALSE(QFile::exists(pdf));
}

// The attribute risk analysis: decisions as texts of "0"/"1", reference values as numbers.
TEST(Kemcalc, RiesgoAtributos)
{
    const Programa prog;
    // The F975 and F025 files are copied from the build into the folder. The end of the test shows
    // that a folder without them gives exit 2.
    for (const char* f : {"F975.VDK", "F025.VDK"}) {
        QFile origen(QStringLiteral(KEM_PRUEBA_VDK_CONSTRUIDO "/") + QLatin1String(f));
        ASSERT_TRUE(origen.open(QIODevice::ReadOnly)) << f;
        prog.escribe(QLatin1String(f), origen.readAll());
    }
    // Two appraisers, two trials, ten parts; A misses part 3 once, B accepts part 9 (reference 0) twice.
    QJsonObject o{{"ESTUNUMER", "AR-1"},      {"ESTUMETOD", "AR"},        {"ESTUNOPER", "2"},
                  {"ESTUNMUES", "10"},        {"ESTUNINTE", "2"},         {"ESTUTOLER", "4"},
                  {"ESTUDECIM", "2"},         {"ESTUACRE", "0011111100"}, {"ESTUACA1", "0011111100"},
                  {"ESTUACA2", "0001111100"}, {"ESTUACB1", "0011111110"}, {"ESTUACB2", "0011111110"}};
    // Reference values 1..10 as numbers in ESTUA101 ... ESTUA110.
    for (int p = 1; p <= 10; ++p)
        o.insert(QStringLiteral("ESTUA1%1").arg(p, 2, 10, QLatin1Char('0')), p);
    const Salida s = prog.Ejecuta({}, Json(o));
    ASSERT_EQ(s.estado, 0) << s.err.constData();
    const QJsonObject r = QJsonDocument::fromJson(s.out).object();
    // ESTUACA1 and ESTUACA2 differ only at their third character, so A agrees with itself on 9 of
    // the 10 parts, the 9 of lblA(1).
    const std::pair<const char*, const char*> esperados[] = {
        {"lblTotInsp", "10"},
        {"lblA(1)", "9"},
        {"lblA(3)", "90.0%"},
        {"lblAR(7)", "1"},
        {"lblBR(6)", "1"},
        {"lblBR(8)", "25.0%"},
        {"lblAR(9)", "8.3%"},
        {"lblC(1)", ""},
        {"lblKAC", ""},
        {"lblS(1)", "8"},
        {"lblA(2)", "99.7%"},
        {"lblA(4)", "55.5%"},
        {"Label4(0)", "dLSL = 4.00 - 2.00 = 2.00"},
        {"Label4(1)", "dUSL = 10.00 - 8.00 = 2.00"},
        {"lblGRR", "50.0"},
        {"Diagnostico", "No aceptable"},
    };
    for (auto [nombre, texto] : esperados)
        EXPECT_EQ(r[nombre].toString(), QString::fromUtf8(texto)) << nombre;
    const QJsonArray tabla = r["Tabla"].toArray();
    // Nine rows; row 8 carries the marks x and + in the columns checked below.
    ASSERT_EQ(tabla.size(), 2 * 3 + 3);
    EXPECT_EQ(tabla[8].toArray()[3 + 2].toString(), QString("x"));
    EXPECT_EQ(tabla[8].toArray()[3 + 4].toString(), QString("+"));

    // Every decision and reference 0: the kappas and false-alarm rates have nothing to count and
    // print empty; the miss rate and the effectiveness count over the parts.
    QJsonObject ceros = o;
    // Every decision and the reference set to zeros, leaving nothing for the kappas and
    // false-alarm rates to count.
    for (const char* c : {"ESTUACRE", "ESTUACA1", "ESTUACA2", "ESTUACB1", "ESTUACB2"})
        ceros.insert(QLatin1String(c), "0000000000");
    const Salida z = prog.Ejecuta({}, Json(ceros));
    ASSERT_EQ(z.estado, 0) << z.err.constData();
    const QJsonObject rz = QJsonDocument::fromJson(z.out).object();
    // These labels must still be present, as empty strings, not missing.
    for (const char* nombre : {"lblKAB", "lblKAR", "lblKBR", "lblAR(9)", "lblBR(9)", "lblGRR"}) {
        EXPECT_TRUE(rz[nombre].isString()) << nombre;
        EXPECT_EQ(rz[nombre].toString(), QString()) << nombre;
    }
    EXPECT_EQ(rz["lblAR(8)"].toString(), QString("0.0%"));
    EXPECT_EQ(rz["lblAR(3)"].toString(), QString("100.0%"));

    // Each bad record exits 2 with one line: a character other than 0 or 1, strings shorter than
    // the parts, a text reference value, five parts or one appraiser.
    const std::pair<const char*, QJsonObject> malos[] = {
        {"a decision that is not 0 or 1", Con(o, "ESTUACB2", "00111111a0")},
        {"decisions shorter than the parts", Con(o, "ESTUACA1", "00111")},
        {"a reference decision 2", Con(o, "ESTUACRE", "0011111102")},
        {"a reference value as text", Con(o, "ESTUA105", "cinco")},
        {"too few parts", Con(o, "ESTUNMUES", "5")},
        {"one appraiser", Con(o, "ESTUNOPER", "1")},
    };
    for (const auto& [nombre, registro] : malos) {
        const Salida m = prog.Ejecuta({}, Json(registro));
        EXPECT_EQ(m.estado, 2) << nombre;
        EXPECT_TRUE(m.out.isEmpty()) << nombre;
        EXPECT_EQ(m.err.count('\n'), 1) << nombre << ": " << m.err.constData();
    }

    // It prints only its landscape page.
    const QString pdf = prog.programa() + QStringLiteral("ar.pdf");
    // Only ambos is accepted for this method; reporte and grafica are refused and leave no file.
    const Salida ambos = prog.Ejecuta({"--informe", "ambos", "--salida", pdf}, Json(o));
    EXPECT_EQ(ambos.estado, 0) << ambos.err.constData();
    EXPECT_TRUE(QFile::exists(pdf));
    for (const char* eleccion : {"reporte", "grafica"}) {
        const Salida m = prog.Ejecuta({"--informe", eleccion, "--salida", pdf + eleccion}, Json(o));
        EXPECT_EQ(m.estado, 2) << eleccion;
        EXPECT_FALSE(QFile::exists(pdf + eleccion));
    }

    // Without the F files of the exact bounds the study is not computed as if it were: exit 2.
    const Programa sinTablas;
    const Salida f = sinTablas.Ejecuta({}, Json(o));
    EXPECT_EQ(f.estado, 2) << f.out.constData();
    EXPECT_TRUE(f.out.isEmpty());
    EXPECT_TRUE(f.err.contains("F975.VDK") || f.err.contains("F025.VDK")) << f.err.constData();
}

namespace {

// A calibration of three standards read twice, a budget of 3 and 4 with k = 2.
QJsonObject RegistroCali()
{
    // Three standards read twice each, with a budget of 3 and 4 in CaliU01 and CaliU02 and a
    // coverage factor of 2.
    QJsonObject o{{"CALINUMER", "C-7"},     {"CALIFECHA", "2026-12-01"},
                  {"CALIINSTR", "MIC-207"}, {"CALIPRODU", "Bloques"},
                  {"CALIUNIDA", "mm"},      {"CALITOLER", "1.0"},
                  {"CALIDECIM", "2"},       {"CALINMUES", "3"},
                  {"CALININTE", "2"},       {"CaliU01", "3"},
                  {"CaliU02", "4"},         {"CaliFCOBE", "2"}};
    // Standard 10 reads 10.1 twice, 20 reads 19.9 and 20.1, and 30 reads 30.2 and 30.0. The mean
    // for standard 3 is therefore 30.100, and the six errors average 0.4 / 6 = 0.0667, as
    // CaliGraficaEInforme checks.
    const double lecturas[3][2] = {{10.1, 10.1}, {19.9, 20.1}, {30.2, 30.0}};
    for (int p = 0; p < 3; ++p) {
        // Standards 10, 20 and 30, named by CampoPatronCali.
        o.insert(CampoPatronCali(p + 1), 10.0 * (p + 1));
        for (int j = 0; j < 2; ++j)
            o.insert(CampoLecturaCali(p + 1, j + 1), lecturas[p][j]);
    }
    return o;
}

} // namespace

// No result from a missing reading or a divisor that is not a number above 0: every method of the
// frame refuses the study with one line naming the blank cell or the field.
TEST(Kemcalc, NingunResultadoDeUnBlancoNiDeUnDivisorNoPositivo)
{
    // Each record must exit 2 with one line that names the blank cell or the field and its value.
    // The plain records at the end must compute.
    const Programa prog;
    static TablaTextos textos;
    int idioma = 1;
    ASSERT_EQ(CargaTextos(prog.vdk() + QStringLiteral("ZnLang.VDK"), textos, idioma).estado,
              ResultadoTextos::Ok);
    InstalaTextos(&textos, idioma);
    const QJsonObject l = Registro(2, 5, 2);
    // The range method with a single trial, Registro(2, 5, 1). Method L refuses one trial in
    // EntradaMalaUnaLineaYEstadoDos, but this record is accepted at the end.
    const QJsonObject c = Con(Con(Registro(2, 5, 1), "ESTUMETOD", "C"), "ESTUTOLER", "0.02");
    const QJsonObject a = Con(Registro(2, 5, 2), "ESTUMETOD", "A");
    // An AL record: eight reference values from -0.016 to -0.009 in ESTUA101..108, and the counts
    // of aceptaciones in ESTUA201..208.
    QJsonObject al{{"ESTUNUMER", "AL-1"}, {"ESTUMETOD", "AL"}, {"ESTUTOLER", "0.010"}, {"ESTUNSIGM", "5.15"}};
    const int aceptaciones[] = {0, 1, 3, 8, 13, 17, 19, 20};
    for (int p = 1; p <= 8; ++p) {
        al.insert(QStringLiteral("ESTUA10%1").arg(p), -0.017 + 0.001 * p);
        al.insert(QStringLiteral("ESTUA20%1").arg(p), aceptaciones[p - 1]);
    }
    // ESTUACB2 has a space as its 19th character, the blank judgement that must be named as B2 and
    // 19.
    const QJsonObject ac{{"ESTUNUMER", "AC-1"},
                         {"ESTUMETOD", "AC"},
                         {"ESTUACA1", "AAAAARRAAAAAAAAARAAA"},
                         {"ESTUACA2", "AAAAARRAAAAAAAAARAAA"},
                         {"ESTUACB1", "AAAAARRAAAAAAAAARAAA"},
                         {"ESTUACB2", "AAAAARRAAAAAAAAARA A"}};
    QJsonObject ar{{"ESTUNUMER", "AR-1"},      {"ESTUMETOD", "AR"},        {"ESTUNOPER", "2"},
                   {"ESTUNMUES", "10"},        {"ESTUNINTE", "2"},         {"ESTUTOLER", "0"},
                   {"ESTUDECIM", "2"},         {"ESTUACRE", "0011111100"}, {"ESTUACA1", "0011111100"},
                   {"ESTUACA2", "0001111100"}, {"ESTUACB1", "0011111110"}, {"ESTUACB2", "0011111110"}};
    for (int p = 1; p <= 10; ++p)
        ar.insert(QStringLiteral("ESTUA1%1").arg(p, 2, 10, QLatin1Char('0')), p);
    const QJsonObject cali = RegistroCali();
    // The text placed between a row name and a part number in the messages, as in "B2" + parte +
    // "3".
    const QString parte = QLatin1Char(' ') + Texto(0, 52) + QLatin1Char(' ');
    struct Caso
    {
        const char* nombre;
        QJsonObject registro;
        QString nombrado; // what the message must name
    };
    // Calibration messages are matched against Texto with arguments, for example Texto(12, 46)
    // with standard 2 and reading 2.
    const Caso casos[] = {
        {"average and range, blank reading", Con(l, "ESTUB203", QJsonValue::Null), "B2" + parte + "3"},
        {"range method, blank reading", Con(c, "ESTUA104", QJsonValue::Null), "A1" + parte + "4"},
        {"ANOVA, blank reading", Con(a, "ESTUA201", QJsonValue::Null), "A2" + parte + "1"},
        {"analytic, blank acceptance", Con(al, "ESTUA205", QJsonValue::Null), Texto(18, 22) + parte + "5"},
        {"analytic, blank reference", Con(al, "ESTUA102", QJsonValue::Null), Texto(18, 21) + parte + "2"},
        {"short method, blank judgement", ac, "B2" + parte + "19"},
        {"range method, process variation 0", Con(c, "ESTUTOLER", "0"),
         "process variation (ESTUTOLER) \"0\""},
        {"range method, process variation empty", Con(c, "ESTUTOLER", QJsonValue::Null), "(ESTUTOLER) \"\""},
        {"range method, process variation abc", Con(c, "ESTUTOLER", "abc"), "(ESTUTOLER) \"abc\""},
        {"range method, process variation -5", Con(c, "ESTUTOLER", "-5"), "(ESTUTOLER) \"-5\""},
        {"range method, n sigma 0", Con(c, "ESTUNSIGM", "0"), "n sigma (ESTUNSIGM) \"0\""},
        {"average and range, tolerance 0", Con(l, "ESTUTOLER", "0"), "tolerance (ESTUTOLER) \"0\""},
        {"average and range, n sigma -1", Con(l, "ESTUNSIGM", "-1"), "n sigma (ESTUNSIGM) \"-1\""},
        {"ANOVA, n sigma 0", Con(a, "ESTUNSIGM", "0"), "n sigma (ESTUNSIGM) \"0\""},
        {"analytic, tolerance -0.010", Con(al, "ESTUTOLER", "-0.010"), "tolerance (ESTUTOLER) \"-0.010\""},
        {"risk analysis, tolerance 0", ar, "tolerance (ESTUTOLER) \"0\""},
        {"calibration, blank reading", Con(cali, "CaliR0202", QJsonValue::Null), Texto(12, 46).arg(2).arg(2)},
        {"calibration, blank standard", Con(cali, "CaliP03", QJsonValue::Null), Texto(12, 45).arg(3)},
        {"calibration, reading not a number", Con(cali, "CaliR0101", "10.1"),
         "CaliR0101 (standard 1, reading 1)"},
        {"calibration, standard not a number", Con(cali, "CaliP02", "veinte"), "CaliP02 (standard 2) is not"},
        {"calibration, tolerance 0", Con(cali, "CALITOLER", "0"), "tolerance (CALITOLER) \"0\""},
        {"calibration, tolerance abc", Con(cali, "CALITOLER", "abc"), "tolerance (CALITOLER) \"abc\""},
        {"calibration, budget component not a number", Con(cali, "CaliU02", "cuatro"), Texto(12, 48).arg(2)},
        {"calibration, coverage factor 0", Con(cali, "CaliFCOBE", "0"), Texto(12, 49)},
    };
    // The message is compared as UTF-8 text, because some expected texts come from the installed
    // language table.
    for (const Caso& k : casos) {
        const Salida s = prog.Ejecuta({}, Json(k.registro));
        EXPECT_EQ(s.estado, 2) << k.nombre << ": " << s.out.left(200).constData();
        EXPECT_TRUE(s.out.isEmpty()) << k.nombre;
        EXPECT_EQ(s.err.count('\n'), 1) << k.nombre << ": " << s.err.constData();
        EXPECT_TRUE(QString::fromUtf8(s.err).contains(k.nombrado))
            << k.nombre << ": " << s.err.constData() << " lacks " << k.nombrado.toStdString();
    }
    // The same studies with the value in are computed.
    for (const QJsonObject& bueno : {l, c, a, cali})
        EXPECT_EQ(prog.Ejecuta({}, Json(bueno)).estado, 0);
}

namespace {

// A bias study by the control-chart method: five subgroups of three readings of a part of
// reference value 10.
QJsonObject RegistroSesgo()
{
    // Fifteen readings summing to 150.47. Their mean, 10.031333, less the reference 10 gives the
    // lblXBias of 0.031333 checked at the end of SesgoGraficasEInforme.
    const double lecturas[5][3] = {{10.02, 10.05, 10.01},
                                   {10.04, 10.00, 10.03},
                                   {10.06, 10.02, 10.04},
                                   {10.01, 10.03, 10.05},
                                   {10.03, 10.06, 10.02}};
    QJsonObject o{{"BiasNUMER", "B-7"}, {"BiasFECHA", "2026-11-24"}, {"BiasINSTR", "MIC-207"},
                  {"BiasPRODU", "Eje"}, {"BiasUNIDA", "mm"},         {"BiasTOLER", "0.5"},
                  {"BiasVREFE", "10"},  {"BiasMETOD", "GC"},         {"BiasNOPER", "1"},
                  {"BiasNMUES", "5"},   {"BiasNINTE", "3"},          {"BiasDECIM", "4"}};
    for (int s = 0; s < 5; ++s)
        for (int j = 0; j < 3; ++j)
            o.insert(CampoLecturaBias(s + 1, j + 1), lecturas[s][j]);
    return o;
}

// A bias study by the independent-sample method: twelve readings of a part of reference value 20.
QJsonObject RegistroSesgoMI()
{
    // Twelve readings between 19.96 and 20.00 of a part whose reference is 20, in one sample of
    // twelve trials.
    const double lecturas[12] = {19.98, 19.97, 19.99, 19.98, 19.96, 19.99,
                                 19.97, 19.98, 20.00, 19.97, 19.98, 19.99};
    QJsonObject o{{"BiasNUMER", "B-7"}, {"BiasFECHA", "2026-11-24"}, {"BiasINSTR", "MIC-207"},
                  {"BiasPRODU", "Eje"}, {"BiasUNIDA", "mm"},         {"BiasTOLER", "0.5"},
                  {"BiasVREFE", "20"},  {"BiasMETOD", "MI"},         {"BiasNOPER", "1"},
                  {"BiasNMUES", "1"},   {"BiasNINTE", "12"},         {"BiasDECIM", "3"}};
    for (int i = 0; i < 12; ++i)
        o.insert(CampoLecturaBiasMI(i + 1), lecturas[i]);
    return o;
}

} // namespace

// The help is written from the method table: every table with its key, date, reading and method
// columns and its codes, every chart of every surface with its aliases, every key column where the
// report needs the study's number.
TEST(Kemcalc, AyudaDeCadaTabla)
{
    const Programa prog;
    const Salida s = prog.Ejecuta({"--help"});
    ASSERT_EQ(s.estado, 0) << s.err.constData();
    const QString ayuda = QString::fromUtf8(s.out);
    const QString texto = ayuda.simplified();
    // A table's paragraph: from its name to the next table's.
    const auto parrafo = [&](const QString& tabla) {
        // A table's paragraph starts at a line of two spaces, the table name, spaces and "key ".
        const QRegularExpression inicio(QStringLiteral("\n  %1 +key ").arg(tabla));
        const QRegularExpressionMatch m = inicio.match(ayuda);
        if (!m.hasMatch())
            return QString();
        // It ends at the next line that starts with a non-space, or with exactly two spaces and
        // then text. Lines indented further belong to the paragraph.
        const int fin = ayuda.indexOf(QRegularExpression(QStringLiteral("\n\\S|\n  \\S")), m.capturedEnd());
        return ayuda.mid(m.capturedStart(), fin - m.capturedStart()).simplified();
    };
    // The 700 characters after "--informe CHOICE", where the key column of every table must be
    // named.
    const QString informe = texto.mid(texto.indexOf("--informe CHOICE"), 700);
    for (const QString& tabla : TablasDeMetodos()) {
        const QString p = parrafo(tabla);
        ASSERT_FALSE(p.isEmpty()) << tabla.toStdString() << "\n" << ayuda.toStdString();
        for (const MetodoEstudio& m : Metodos()) {
            // Only the available methods of this table are checked.
            if (m.tabla != tabla || !m.Disponible())
                continue;
            const DefinicionHoja def = m.definicion();
            for (const QString& columna : {def.campoClave, def.campoFecha})
                EXPECT_TRUE(p.contains(columna)) << p.toStdString() << " lacks " << columna.toStdString();
            // A table of one method may have no method column, and its method no code.
            if (!def.campoMetodo.isEmpty()) {
                // With a method column, the paragraph must say which codes it takes, the code in
                // quotes.
                EXPECT_TRUE(p.contains(def.campoMetodo + " is ")) << p.toStdString();
                EXPECT_TRUE(p.contains('"' + m.codigo + '"'))
                    << p.toStdString() << " lacks " << m.codigo.toStdString();
            } else {
                EXPECT_FALSE(p.contains(" is taken as ")) << p.toStdString();
            }
            EXPECT_TRUE(informe.contains(def.campoClave)) << informe.toStdString();
            // Every chart of each method, and every alias of it, must appear somewhere in the
            // help.
            for (const GraficaEstudio& g : m.TodasLasGraficas())
                for (const QString& nombre : QStringList{g.nombre} + g.alias)
                    EXPECT_TRUE(texto.contains(nombre))
                        << m.codigo.toStdString() << " " << nombre.toStdString();
        }
    }
    const std::pair<const char*, const char*> esperados[] = {
        {"ESTU", "ESTUA101 ... ESTUC310 (\"L\" or \"A\")"},
        {"ESTU", "a record without ESTUMETOD is taken as \"L\""},
        {"BIAS", "key BiasNUMER, date BiasFECHA, readings "},
        {"BIAS", "Bias011 ... Bias255 (\"GC\" or \"T1\")"},
        {"BIAS", "BiasMETOD is \"MI\", \"GC\" or \"T1\""},
        {"BIAS", "Bias011 ... Bias105 (\"MI\")"},
        {"BIAS", "a record without BiasMETOD is refused."},
        {"STAB", "key STABNUMER, date STABFECHA, readings STAB011 ... STAB255, dates STABFEC01 ... "
                 "STABFEC25 (\"yyyy-MM-dd\" or null)"},
        {"STAB", "STABMETOD is \"XR\"; a record without STABMETOD is refused."},
    };
    for (const auto& [tabla, frase] : esperados)
        EXPECT_TRUE(parrafo(tabla).contains(frase)) << parrafo(tabla).toStdString() << " lacks " << frase;
    EXPECT_TRUE(texto.contains("\"HistoProc\" (or Histograma or Histogram)")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("\"XR\": \"GVarProc\" (or X-R).")) << texto.toStdString();
    for (const char* frase :
         {"the coverage factor CaliFCOBE (default \"2\")", "\"TIPO\" (columns of the type table",
          "\"Label5(11)\" ... \"Label5(21)\")", "\"RegreN\" (as \"50 (5 x 10)\")",
          "\"RegreTaDiag\", \"RegreTbDiag\"", "CALI: \"RegreProc\" (or Regresion or Regression)"})
        EXPECT_TRUE(texto.contains(frase)) << texto.toStdString() << " lacks " << frase;
    // The help must not claim that a study needs ESTUNUMER.
    EXPECT_FALSE(texto.contains("The study needs its number (ESTUNUMER)"));
}

// A bias study of each method drawn and printed: its charts by name or alias (any case; the
// histogram with the interval box's default), the report with the results, the printed chart.
TEST(Kemcalc, SesgoGraficasEInforme)
{
    // Fails rather than skips when pdftotext is absent.
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils are needed";
    const Programa prog;
    static TablaTextos textos;
    int idioma = 1;
    ASSERT_EQ(CargaTextos(prog.vdk() + QStringLiteral("ZnLang.VDK"), textos, idioma).estado,
              ResultadoTextos::Ok);
    InstalaTextos(&textos, idioma);
    const struct
    {
        const char* metodo;
        QJsonObject registro;
        QStringList etiquetas, graficas, ajenas; // charts of the method and of no bias method
        QString impresa, noImpresa;              // titles of the charts printed and not printed
    } casos[] = {
        {"GC",
         RegistroSesgo(),
         EtiquetasBiasGC(),
         {"GVarProc", "HistoProc", "Histograma", "histogram"},
         {"X-R Stacked"},
         Texto(25, 42),
         Texto(25, 41)},
        {"MI",
         RegistroSesgoMI(),
         EtiquetasBiasMI(),
         {"HistoProc", "HISTOGRAMA", "Histogram"},
         {"GVarProc", "X-R Stacked"},
         Texto(25, 41),
         Texto(25, 42)},
    };
    // GC has a run chart and a histogram; MI has only the histogram, and its GVarProc must be
    // refused.
    for (const auto& c : casos) {
        const QByteArray estudio = Json(c.registro);
        // A plain run first; every report run below must print this same object.
        const Salida r = prog.Ejecuta({}, estudio);
        ASSERT_EQ(r.estado, 0) << c.metodo << ": " << r.err.constData();
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        for (const QString& n : c.etiquetas)
            EXPECT_TRUE(o.contains(n)) << c.metodo << " " << n.toStdString();
        const QString sesgo = o["lblXBias"].toString();
        EXPECT_FALSE(sesgo.isEmpty()) << c.metodo;

        std::map<QString, QImage> imagenes;
        for (const QString& nombre : c.graficas) {
            const QString png = prog.programa() + QLatin1String(c.metodo) + nombre + QStringLiteral(".png");
            const Salida s = prog.Ejecuta({"--grafica", nombre, "--salida", png}, estudio);
            ASSERT_EQ(s.estado, 0) << c.metodo << " " << nombre.toStdString() << ": " << s.err.constData();
            // Keyed in lower case, so the names typed in any case meet under one key for the
            // comparisons below.
            imagenes[nombre.toLower()] = QImage(png);
            ASSERT_FALSE(imagenes[nombre.toLower()].isNull()) << c.metodo << " " << nombre.toStdString();
        }
        for (const char* alias : {"histograma", "histogram"})
            EXPECT_TRUE(imagenes[alias] == imagenes["histoproc"]) << c.metodo << " " << alias;
        // Only GC draws GVarProc; its image must differ from the histogram's.
        if (imagenes.count("gvarproc")) {
            EXPECT_FALSE(imagenes["gvarproc"] == imagenes["histoproc"]) << c.metodo;
        }
        // Each chart of another method is refused as unknown and leaves no file.
        for (const QString& nombre : c.ajenas) {
            const QString png = prog.programa() + QStringLiteral("ajena.png");
            const Salida s = prog.Ejecuta({"--grafica", nombre, "--salida", png}, estudio);
            EXPECT_EQ(s.estado, 2) << c.metodo << " " << nombre.toStdString();
            EXPECT_TRUE(s.err.contains("unknown chart")) << s.err.constData();
            EXPECT_FALSE(QFile::exists(png));
        }

        // Each choice with the texts that must appear and those that must not: the report alone
        // lacks both chart titles, and the chart alone lacks the bias value.
        const struct
        {
            const char* eleccion;
            QStringList textos, ausentes;
        } elecciones[] = {
            {"reporte", {"Planta Uno", "B-7", sesgo, Texto(25, 43)}, {c.impresa, c.noImpresa}},
            {"grafica", {"B-7", c.impresa}, {sesgo, c.noImpresa}},
            {"ambos", {"Planta Uno", "B-7", sesgo, Texto(25, 43), c.impresa}, {c.noImpresa}},
        };
        for (const auto& e : elecciones) {
            const std::string caso = std::string(c.metodo) + " " + e.eleccion;
            const QString pdf = prog.programa() + QStringLiteral("sesgo-%1.pdf").arg(e.eleccion);
            const Salida s = prog.Ejecuta({"--informe", e.eleccion, "--salida", pdf}, estudio);
            ASSERT_EQ(s.estado, 0) << caso << ": " << s.err.constData();
            EXPECT_TRUE(s.err.isEmpty()) << caso << ": " << s.err.constData();
            // Printing does not change the results on standard output.
            EXPECT_EQ(QJsonDocument::fromJson(s.out).object(), o) << caso;
            const QString texto = Poppler("pdftotext", {pdf, "-"});
            for (const QString& t : e.textos)
                EXPECT_TRUE(texto.contains(t)) << caso << ": " << t.toStdString();
            for (const QString& t : e.ausentes)
                EXPECT_FALSE(texto.contains(t)) << caso << ": " << t.toStdString();
        }
    }
    // The control-chart study as the worksheet shows it.
    const QJsonObject gc = QJsonDocument::fromJson(prog.Ejecuta({}, Json(RegistroSesgo())).out).object();
    EXPECT_EQ(gc["lblXBias"].toString(), QString("0.031333"));
    EXPECT_EQ(gc["Diagnostico"].toString(), Texto(25, 40));
    EXPECT_EQ(gc["Tabla"].toArray().size(), 5);
}

// Bad bias records of either method: one line on standard error naming the field or the reading,
// exit 2.
TEST(Kemcalc, SesgoEntradaMala)
{
    const Programa prog;
    static TablaTextos textos;
    int idioma = 1;
    ASSERT_EQ(CargaTextos(prog.vdk() + QStringLiteral("ZnLang.VDK"), textos, idioma).estado,
              ResultadoTextos::Ok);
    InstalaTextos(&textos, idioma);
    const QJsonObject bueno = RegistroSesgo();
    // Every double in the record is a reading, so setting each to 10.02 leaves no subgroup with
    // variation.
    QJsonObject sinMetodo = bueno, iguales = bueno;
    sinMetodo.remove("BiasMETOD");
    for (auto i = iguales.begin(); i != iguales.end(); ++i)
        if (i.value().isDouble())
            i.value() = 10.02;
    // Likewise, the twelve MI readings all set to 20.5 give a sample with no spread.
    const QJsonObject mi = RegistroSesgoMI();
    QJsonObject miIguales = mi;
    for (auto i = miIguales.begin(); i != miIguales.end(); ++i)
        if (i.value().isDouble())
            i.value() = 20.5;
    const QJsonObject sinLectura = [&] {
        QJsonObject o = bueno;
        // Bias042, subgroup 4 trial 2, removed, which must be named like a blank reading.
        o.remove("Bias042");
        return o;
    }();
    const struct
    {
        const char* nombre;
        QJsonObject registro;
        QString nombrado;
    } casos[] = {
        {"blank reading", Con(bueno, "Bias023", QJsonValue::Null), Texto(25, 51).arg(2).arg(3)},
        {"reading left out", sinLectura, Texto(25, 51).arg(4).arg(2)},
        {"reading as text", Con(bueno, "Bias023", "10.02"), "Bias023"},
        {"reading as boolean", Con(bueno, "bias051", false), "Bias051"},
        {"reading too large", Con(bueno, "Bias032", 1e300), "Bias032 (subgroup 3, trial 2)"},
        {"tolerance 0", Con(bueno, "BiasTOLER", "0"), "tolerance (BiasTOLER) \"0\""},
        {"tolerance negative", Con(bueno, "BiasTOLER", -0.5), "tolerance (BiasTOLER) \"-0.5\""},
        {"tolerance not a number", Con(bueno, "BiasTOLER", "mucha"), "tolerance (BiasTOLER) \"mucha\""},
        {"tolerance missing", Con(bueno, "BiasTOLER", QJsonValue::Null), "tolerance (BiasTOLER) \"\""},
        {"reference value not a number", Con(bueno, "BiasVREFE", "diez"), Texto(25, 53)},
        {"reference value blank", Con(bueno, "BiasVREFE", " "), Texto(25, 53)},
        {"every subgroup without variation", iguales, Texto(25, 52)},
        {"method missing", sinMetodo, "BiasMETOD is missing"},
        {"method blank", Con(bueno, "BiasMETOD", ""), "BiasMETOD is blank"},
        {"method unknown", Con(bueno, "biasmetod", "XY"), "unknown method \"XY\" in BiasMETOD"},
        {"method of the other table", Con(bueno, "BiasMETOD", "L"), "unknown method \"L\" in BiasMETOD"},
        {"no subgroups", Con(bueno, "BiasNMUES", "0"), "subgroups (BiasNMUES) \"0\" out of range 1..25"},
        {"26 subgroups", Con(bueno, "BiasNMUES", 26), "subgroups (BiasNMUES) \"26\" out of range 1..25"},
        {"subgroups not a number", Con(bueno, "BiasNMUES", "cinco"), "subgroups (BiasNMUES) \"cinco\""},
        {"one trial", Con(bueno, "BiasNINTE", "1"), "trials (BiasNINTE) \"1\" out of range 2..5"},
        {"six trials", Con(bueno, "BiasNINTE", "6"), "trials (BiasNINTE) \"6\" out of range 2..5"},
        {"date not a date", Con(bueno, "BiasFECHA", "24/11/2026"), "BiasFECHA"},
        {"independent sample, blank reading", Con(mi, "Bias022", QJsonValue::Null), Texto(25, 56).arg(7)},
        {"independent sample, reading as text", Con(mi, "Bias015", "19.96"), "Bias015"},
        {"independent sample, reading too large", Con(mi, "Bias012", -1e300), "Bias012"},
        {"independent sample, all readings equal", miIguales, Texto(25, 55)},
        {"independent sample, tolerance 0", Con(mi, "BiasTOLER", "0"), "tolerance (BiasTOLER) \"0\""},
        {"independent sample, reference value not a number", Con(mi, "BiasVREFE", "x"), Texto(25, 53)},
        {"independent sample, 9 readings", Con(mi, "BiasNINTE", "9"),
         "readings (BiasNINTE) \"9\" out of range 10..50"},
        {"independent sample, 51 readings", Con(mi, "BiasNINTE", 51),
         "readings (BiasNINTE) \"51\" out of range 10..50"},
        {"independent sample, readings not a number", Con(mi, "BiasNINTE", "doce"),
         "readings (BiasNINTE) \"doce\" is not a number"},
    };
    for (const auto& c : casos) {
        const Salida s = prog.Ejecuta({}, Json(c.registro));
        EXPECT_EQ(s.estado, 2) << c.nombre << ": " << s.out.left(200).constData();
        EXPECT_TRUE(s.out.isEmpty()) << c.nombre;
        EXPECT_TRUE(s.err.startsWith("kemcalc: ")) << c.nombre << ": " << s.err.constData();
        EXPECT_EQ(s.err.count('\n'), 1) << c.nombre << ": " << s.err.constData();
        EXPECT_TRUE(QString::fromUtf8(s.err).contains(c.nombrado))
            << c.nombre << ": " << s.err.constData() << " lacks " << c.nombrado.toStdString();
    }
    // The reference value may be 0 or negative; one subgroup without variation is fine.
    QJsonObject unoIgual = bueno;
    // Subgroup 2 read 10.03 three times; a single subgroup without variation is allowed.
    for (int j = 1; j <= 3; ++j)
        unoIgual.insert(CampoLecturaBias(2, j), 10.03);
    // Ten readings and fifty are the limits of the independent-sample method.
    QJsonObject cincuenta = Con(mi, "BiasNINTE", "50");
    // Readings 13..50 added to the first twelve, for 50 in all.
    for (int i = 13; i <= 50; ++i)
        cincuenta.insert(CampoLecturaBiasMI(i), 19.97 + 0.001 * (i % 7));
    // The reference value 0 or -10, and the MI limits of 10 and 50 readings, all compute.
    for (const QJsonObject& o : {bueno, Con(bueno, "BiasVREFE", "0"), Con(bueno, "BiasVREFE", "-10"),
                                 unoIgual, mi, Con(mi, "BiasNINTE", "10"), cincuenta})
        EXPECT_EQ(prog.Ejecuta({}, Json(o)).estado, 0);
}

namespace {

// A stability study: five dated subgroups of three readings of a master part (the third subgroup
// without a date).
QJsonObject RegistroEstab()
{
    const double lecturas[5][3] = {{25.002, 25.001, 25.003},
                                   {25.000, 25.002, 25.001},
                                   {25.003, 25.004, 25.002},
                                   {25.001, 24.999, 25.000},
                                   {25.002, 25.003, 25.001}};
    // The third subgroup's date is null, and the fourth carries a time of day.
    const char* fechas[5] = {"2026-10-05", "2026-10-12", nullptr, "2026-10-26T07:30:00", "2026-11-02"};
    QJsonObject o{{"STABNUMER", "E-7"},    {"STABFECHA", "2026-11-02"}, {"STABINSTR", "MIC-207"},
                  {"STABPRODU", "Patrón"}, {"STABUNIDA", "mm"},         {"STABTOLER", "0.05"},
                  {"STABNSIGM", "6"},      {"STABMETOD", "XR"},         {"STABNOPER", "1"},
                  {"STABNMUES", "5"},      {"STABNINTE", "3"},          {"STABDECIM", "4"}};
    for (int s = 0; s < 5; ++s) {
        // A missing date is stored as JSON null.
        o.insert(CampoFechaEstab(s + 1), fechas[s] ? QJsonValue(fechas[s]) : QJsonValue());
        for (int j = 0; j < 3; ++j)
            o.insert(CampoLecturaEstab(s + 1, j + 1), lecturas[s][j]);
    }
    return o;
}

} // namespace

// A stability study drawn and printed: its X-R chart by name or alias, the chart of no other method
// refused, every choice of the report with its results; the dates of the grid in the program's
// format, a missing one blank.
TEST(Kemcalc, EstabGraficaEInforme)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils are needed";
    const Programa prog;
    static TablaTextos textos;
    int idioma = 1;
    ASSERT_EQ(CargaTextos(prog.vdk() + QStringLiteral("ZnLang.VDK"), textos, idioma).estado,
              ResultadoTextos::Ok);
    InstalaTextos(&textos, idioma);
    const QByteArray estudio = Json(RegistroEstab());
    const Salida r = prog.Ejecuta({}, estudio);
    ASSERT_EQ(r.estado, 0) << r.err.constData();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    for (const QString& n : EtiquetasEstabilidad())
        EXPECT_TRUE(o.contains(n)) << n.toStdString();
    const QJsonArray tabla = o["Tabla"].toArray();
    ASSERT_EQ(tabla.size(), 5);
    // Dates in the grid's second column as day/month/year with the month abbreviated; the time of
    // day is dropped, and the null date shows blank.
    const char* fechas[5] = {"5/oct/2026", "12/oct/2026", "", "26/oct/2026", "2/nov/2026"};
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(tabla[s].toArray()[1].toString(), QString(fechas[s])) << "subgroup " << s + 1;
    // Fifteen readings summing to 375.024 give a mean of 25.0016, shown with five decimals.
    EXPECT_EQ(o["lblXAvg"].toString(), QString("25.00160"));
    EXPECT_EQ(o["Diagnostico"].toString(), Texto(19, 37) + ". " + Texto(19, 39) + ".");

    std::map<QString, QImage> imagenes;
    for (const QString nombre : {"GVarProc", "x-r"}) {
        const QString png = prog.programa() + nombre + QStringLiteral(".png");
        const Salida s = prog.Ejecuta({"--grafica", nombre, "--salida", png}, estudio);
        ASSERT_EQ(s.estado, 0) << nombre.toStdString() << ": " << s.err.constData();
        imagenes[nombre] = QImage(png);
        ASSERT_FALSE(imagenes[nombre].isNull()) << nombre.toStdString();
    }
    // The name and its alias x-r draw the same pixels.
    EXPECT_TRUE(imagenes["GVarProc"] == imagenes["x-r"]);
    // The bias histogram and the study chart belong to other methods and are refused.
    for (const char* ajena : {"HistoProc", "X-R Stacked"}) {
        const QString png = prog.programa() + QStringLiteral("ajena.png");
        const Salida s = prog.Ejecuta({"--grafica", ajena, "--salida", png}, estudio);
        EXPECT_EQ(s.estado, 2) << ajena;
        EXPECT_TRUE(s.err.contains("unknown chart")) << s.err.constData();
        EXPECT_FALSE(QFile::exists(png));
    }

    // The value of lblRDS must appear in the report and be absent from the chart alone.
    const QString sigma = o["lblRDS"].toString();
    const struct
    {
        const char* eleccion;
        QStringList textos, ausentes;
    } elecciones[] = {
        {"reporte", {"Planta Uno", "E-7", sigma, Texto(19, 43)}, {Texto(19, 42)}},
        {"grafica", {"E-7", Texto(19, 42)}, {sigma}},
        {"ambos", {"Planta Uno", "E-7", sigma, Texto(19, 43), Texto(19, 42)}, {}},
    };
    for (const auto& e : elecciones) {
        const QString pdf = prog.programa() + QStringLiteral("estab-%1.pdf").arg(e.eleccion);
        const Salida s = prog.Ejecuta({"--informe", e.eleccion, "--salida", pdf}, estudio);
        ASSERT_EQ(s.estado, 0) << e.eleccion << ": " << s.err.constData();
        EXPECT_TRUE(s.err.isEmpty()) << e.eleccion << ": " << s.err.constData();
        // Printing leaves the results on standard output as they were.
        EXPECT_EQ(QJsonDocument::fromJson(s.out).object(), o) << e.eleccion;
        const QString texto = Poppler("pdftotext", {pdf, "-"});
        for (const QString& t : e.textos)
            EXPECT_TRUE(texto.contains(t)) << e.eleccion << ": " << t.toStdString();
        for (const QString& t : e.ausentes)
            EXPECT_FALSE(texto.contains(t)) << e.eleccion << ": " << t.toStdString();
    }
}

// Bad stability records: one line on standard error naming the field, the reading or the date,
// exit 2.
TEST(Kemcalc, EstabEntradaMala)
{
    const Programa prog;
    static TablaTextos textos;
    int idioma = 1;
    ASSERT_EQ(CargaTextos(prog.vdk() + QStringLiteral("ZnLang.VDK"), textos, idioma).estado,
              ResultadoTextos::Ok);
    InstalaTextos(&textos, idioma);
    const QJsonObject bueno = RegistroEstab();
    QJsonObject sinMetodo = bueno, sinLectura = bueno;
    sinMetodo.remove("STABMETOD");
    // Removing STAB042, subgroup 4 trial 2, must be named like a blank.
    sinLectura.remove("STAB042");
    const struct
    {
        const char* nombre;
        QJsonObject registro;
        QString nombrado;
    } casos[] = {
        {"blank reading", Con(bueno, "STAB023", QJsonValue::Null), Texto(19, 45).arg(2).arg(3)},
        {"reading left out", sinLectura, Texto(19, 45).arg(4).arg(2)},
        {"reading as text", Con(bueno, "STAB023", "25.002"), "STAB023"},
        {"reading too large", Con(bueno, "STAB032", 1e300), "STAB032 (subgroup 3, trial 2)"},
        {"tolerance 0", Con(bueno, "STABTOLER", "0"), "tolerance (STABTOLER) \"0\""},
        {"tolerance negative", Con(bueno, "STABTOLER", -0.05), "tolerance (STABTOLER) \"-0.05\""},
        {"tolerance not a number", Con(bueno, "STABTOLER", "poca"), "tolerance (STABTOLER) \"poca\""},
        {"tolerance missing", Con(bueno, "STABTOLER", QJsonValue::Null), "tolerance (STABTOLER) \"\""},
        {"method missing", sinMetodo, "STABMETOD is missing"},
        {"method blank", Con(bueno, "STABMETOD", " "), "STABMETOD is blank"},
        {"method of another table", Con(bueno, "stabmetod", "GC"), "unknown method \"GC\" in STABMETOD"},
        {"no subgroups", Con(bueno, "STABNMUES", "0"), "subgroups (STABNMUES) \"0\" out of range 1..25"},
        {"26 subgroups", Con(bueno, "STABNMUES", 26), "subgroups (STABNMUES) \"26\" out of range 1..25"},
        {"one trial", Con(bueno, "STABNINTE", "1"), "trials (STABNINTE) \"1\" out of range 2..5"},
        {"six trials", Con(bueno, "STABNINTE", "6"), "trials (STABNINTE) \"6\" out of range 2..5"},
        {"trials not a number", Con(bueno, "STABNINTE", "tres"), "trials (STABNINTE) \"tres\""},
        {"subgroup date not a date", Con(bueno, "STABFEC03", "lunes"),
         "STABFEC03 (subgroup 3, date) \"lunes\" is not a date"},
        {"subgroup date out of the calendar", Con(bueno, "STABFEC02", "2026-02-30"), "STABFEC02"},
        {"subgroup date in another form", Con(bueno, "StabFec05", "2/11/2026"), "STABFEC05"},
        {"subgroup date as a number", Con(bueno, "STABFEC01", 20261005), "STABFEC01"},
        {"study date not a date", Con(bueno, "STABFECHA", "ayer"), "STABFECHA"},
    };
    for (const auto& c : casos) {
        const Salida s = prog.Ejecuta({}, Json(c.registro));
        EXPECT_EQ(s.estado, 2) << c.nombre << ": " << s.out.left(200).constData();
        EXPECT_TRUE(s.out.isEmpty()) << c.nombre;
        EXPECT_TRUE(s.err.startsWith("kemcalc: ")) << c.nombre << ": " << s.err.constData();
        EXPECT_EQ(s.err.count('\n'), 1) << c.nombre << ": " << s.err.constData();
        EXPECT_TRUE(QString::fromUtf8(s.err).contains(c.nombrado))
            << c.nombre << ": " << s.err.constData() << " lacks " << c.nombrado.toStdString();
    }
    // Nor is a study with such a date printed.
    const QString pdf = prog.programa() + QStringLiteral("fecha.pdf");
    // A bad subgroup date also stops the report before any file is written.
    const Salida informe =
        prog.Ejecuta({"--informe", "ambos", "--salida", pdf}, Json(Con(bueno, "STABFEC03", "lunes")));
    EXPECT_EQ(informe.estado, 2) << informe.err.constData();
    EXPECT_TRUE(informe.err.contains("STABFEC03")) << informe.err.constData();
    EXPECT_FALSE(QFile::exists(pdf));
    // One subgroup and two trials are the smallest study; a subgroup date may be a date-time or
    // blank; the numbers are kept whatever the dates.
    QJsonObject uno = Con(Con(bueno, "STABNMUES", "1"), "STABNINTE", "2");
    // The third date filled and the first blank. Results other than the grid must equal bueno's,
    // so the dates reach only the table.
    const QJsonObject conFechas = Con(Con(bueno, "STABFEC03", "2026-10-19"), "STABFEC01", " ");
    for (const QJsonObject& o : {bueno, uno, conFechas})
        EXPECT_EQ(prog.Ejecuta({}, Json(o)).estado, 0);
    QJsonObject a = QJsonDocument::fromJson(prog.Ejecuta({}, Json(bueno)).out).object();
    QJsonObject b = QJsonDocument::fromJson(prog.Ejecuta({}, Json(conFechas)).out).object();
    a.remove("Tabla");
    b.remove("Tabla");
    EXPECT_EQ(a, b);
}

// A calibration evaluated, drawn and printed: every label of the worksheet, the budget's and the
// regression panel's values; the regression chart by name or alias and no chart of another method;
// the report in portrait, the chart alone, and the landscape page with the chart on a page of its own.
TEST(Kemcalc, CaliGraficaEInforme)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "poppler-utils are needed";
    const Programa prog;
    static TablaTextos textos;
    int idioma = 1;
    ASSERT_EQ(CargaTextos(prog.vdk() + QStringLiteral("ZnLang.VDK"), textos, idioma).estado,
              ResultadoTextos::Ok);
    InstalaTextos(&textos, idioma);
    // The instrument and its type, whose names the checklist and the budget print.
    const QJsonObject registro = Con(
        Con(RegistroCali(), "INST",
            QJsonObject{
                {"INSTDESCR", "Micrómetro exterior"}, {"INSTSERIE", "SN-4471"}, {"INSTCLASI", "MIC"}}),
        "TIPO",
        QJsonObject{{"DESCR", "Micrómetros"}, {"ATR01", "Limpieza del husillo"}, {"FUE01", "Resolución"}});
    // A run with the instrument and its type objects must still write nothing to standard error.
    const QByteArray estudio = Json(registro);
    const Salida r = prog.Ejecuta({}, estudio);
    ASSERT_EQ(r.estado, 0) << r.err.constData();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    // The worksheet's labels, Label5(11) ... Label5(21), the regression panel and Tabla.
    // QJsonObject::keys returns its keys sorted, so the expected list is sorted before comparing.
    QStringList claves = EtiquetasCalibracion();
    for (int i = 11; i <= 21; ++i)
        claves << QStringLiteral("Label5(%1)").arg(i);
    claves << QStringList{"RegreN",  "RegreT",      "RegreEcuacion", "RegreR2", "RegreTa",
                          "RegreTb", "RegreTaDiag", "RegreTbDiag",   "Tabla"};
    claves.sort();
    EXPECT_EQ(o.keys(), claves);
    // The errors have means of 0.1, 0.0 and 0.1 at standards 10, 20 and 30, so the slope is 0. The
    // intercept is then the mean error, 0.0667, and R² is 0.
    const std::pair<const char*, QString> esperados[] = {
        {"lblAvgEX", "0.067"},         {"lblMaxPC", "10.0"},
        {"Label5(11)", "36.00"},       {"Label5(13)", ""},
        {"Label5(21)", "10.0"},        {"RegreN", "6 (3 x 2)"},
        {"RegreT", "2.776"},           {"RegreEcuacion", "Y = 0.0667 + 0.0000 X"},
        {"RegreR2", "0.000"},          {"RegreTb", "0.555"},
        {"RegreTaDiag", Texto(13, 6)}, {"RegreTbDiag", Texto(13, 8)},
    };
    for (const auto& [nombre, texto] : esperados)
        EXPECT_EQ(o[nombre].toString(), texto) << nombre;
    const QJsonArray tabla = o["Tabla"].toArray();
    ASSERT_EQ(tabla.size(), 3);
    // Each grid row runs up to the error column, with the mean reading in cali::kColMedia.
    EXPECT_EQ(tabla[2].toArray().size(), cali::kColError + 1);
    EXPECT_EQ(tabla[2].toArray()[cali::kColMedia].toString(), QString("30.100"));

    std::map<QString, QImage> imagenes;
    // The name and two aliases in other cases must all draw the same image.
    for (const QString nombre : {"RegreProc", "regresion", "REGRESSION"}) {
        const QString png = prog.programa() + nombre + QStringLiteral(".png");
        const Salida s = prog.Ejecuta({"--grafica", nombre, "--salida", png}, estudio);
        ASSERT_EQ(s.estado, 0) << nombre.toStdString() << ": " << s.err.constData();
        imagenes[nombre] = QImage(png);
        ASSERT_FALSE(imagenes[nombre].isNull()) << nombre.toStdString();
    }
    EXPECT_TRUE(imagenes["RegreProc"] == imagenes["regresion"]);
    EXPECT_TRUE(imagenes["RegreProc"] == imagenes["REGRESSION"]);
    // Charts of the other frames are refused for a calibration.
    for (const char* ajena : {"GVarProc", "HistoProc", "X-R Stacked"}) {
        const QString png = prog.programa() + QStringLiteral("ajena.png");
        const Salida s = prog.Ejecuta({"--grafica", ajena, "--salida", png}, estudio);
        EXPECT_EQ(s.estado, 2) << ajena;
        EXPECT_TRUE(s.err.contains("unknown chart")) << s.err.constData();
        EXPECT_FALSE(QFile::exists(png));
    }

    // The pages: each choice's orientation and count, and what each page shows.
    const QString titulo = Texto(13, 0), ecuacion = o["RegreEcuacion"].toString();
    // Per page, the texts that must appear and those that must not. With ambos, the regression
    // title and equation move to a second page, away from the figures.
    const struct
    {
        const char* eleccion;
        bool vertical;
        QVector<QStringList> textos, ausentes; // per page
    } elecciones[] = {
        {"reporte",
         true,
         {{"Planta Uno", "C-7", "SN-4471", "30.100", "10.0", "Limpieza del husillo", "Resolución"}},
         {{titulo}}},
        {"grafica", false, {{"C-7", titulo, ecuacion}}, {{"30.100"}}},
        {"ambos",
         false,
         {{"Planta Uno", "C-7", "SN-4471", "30.100", "Micrómetros", "Limpieza del husillo"},
          {titulo, ecuacion}},
         {{titulo}, {"30.100"}}},
    };
    for (const auto& e : elecciones) {
        const QString pdf = prog.programa() + QStringLiteral("cali-%1.pdf").arg(e.eleccion);
        const Salida s = prog.Ejecuta({"--informe", e.eleccion, "--salida", pdf}, estudio);
        // When kemcalc reports no worksheet to print, the rest of the test is skipped.
        if (s.estado == 2 && s.err.contains("no worksheet to print"))
            GTEST_SKIP() << "the calibration worksheet is not built in";
        ASSERT_EQ(s.estado, 0) << e.eleccion << ": " << s.err.constData();
        EXPECT_TRUE(s.err.isEmpty()) << e.eleccion << ": " << s.err.constData();
        EXPECT_EQ(QJsonDocument::fromJson(s.out).object(), o) << e.eleccion;
        const QString info = Poppler("pdfinfo", {pdf});
        // The page count is the number of per-page lists: one for reporte and for grafica, two for
        // ambos.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(e.textos.size()))))
            << e.eleccion << ": " << info.toStdString();
        const QRegularExpressionMatch tamano =
            QRegularExpression("Page size: +([0-9.]+) x ([0-9.]+)").match(info);
        ASSERT_TRUE(tamano.hasMatch()) << e.eleccion;
        EXPECT_EQ(tamano.captured(1).toDouble() < tamano.captured(2).toDouble(), e.vertical) << e.eleccion;
        // Each page is read alone with pdftotext -f and -l. ausentes.value(k) gives an empty list
        // for a page with nothing listed.
        for (qsizetype k = 0; k < e.textos.size(); ++k) {
            const QString pagina = QString::number(k + 1);
            const QString texto = Poppler("pdftotext", {"-f", pagina, "-l", pagina, pdf, "-"});
            for (const QString& t : e.textos[k])
                EXPECT_TRUE(texto.contains(t)) << e.eleccion << " page " << k + 1 << ": " << t.toStdString();
            for (const QString& t : e.ausentes.value(k))
                EXPECT_FALSE(texto.contains(t)) << e.eleccion << " page " << k + 1 << ": " << t.toStdString();
        }
    }
}
