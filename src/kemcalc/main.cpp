/*
 * Command-line front end of kemcalc. main picks the application type; Ejecuta parses and
 * cross-checks the options and loads the program folder's language texts and criteria. Ejecuta
 * then reads one JSON study from a file or standard input, evaluates it, optionally draws one
 * chart or prints a PDF report, and writes the results as JSON on standard output. Every refusal
 * goes through Falla, whose ErrorKemcalc main turns into one line on standard error and status 2;
 * any other std::exception gives status 1. The help is the template kUso, whose placeholders Uso
 * fills from the method table, using Parrafo for wrapping and Lista for joining.
 */
#include "Arranque.h"
#include "Colores.h"
#include "Criterios.h"
#include "Esquema.h"
#include "EstudioJson.h"
#include "InformeKemcalc.h"
#include "Metodos.h"
#include "Rutas.h"
#include "Textos.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>

using namespace kem;

namespace {

// Uso replaces @METODOS@ (with its line end), @TABLAS@, @GRAFICAS@, @INFORME@ and @SALIDA@ with
// paragraphs that bring their own line ends, so each placeholder starts a line.
const char* const kUso =
    R"USO(Usage: kemcalc [--criterios FILE] [--grafica NAME --salida FILE] [--programa DIR] [STUDY.json]
       kemcalc --informe reporte|grafica|ambos --salida FILE.pdf [--programa DIR] [STUDY.json]

@METODOS@

Input: STUDY.json, or standard input when no file (or "-") is given. One JSON object
whose keys are the column names of its table (any case): header values as the typed
texts (numbers are accepted too), readings as numbers or null, dates as "yyyy-MM-dd"
or ISO date-times. The table is the first whose key column the record has:
@TABLAS@The judgements of "AC" (ESTUACA1, ESTUACA2, ESTUACB1, ESTUACB2) are texts of "A", "R"
or blank, one character per part. "AR": the decisions of each appraiser and trial
(ESTUACA1 ... ESTUACC3) and the reference decisions (ESTUACRE) as texts of one "1"
(accept) or "0" (reject) per part, the reference values of parts 1..50 in ESTUA101 ...
ESTUA110, ESTUB101 ... ESTUE110. CALI: the standards' values (CaliP01 ...) and
readings as numbers; the budget's components CaliU01 ... CaliU10 (blank: not in the
budget) and the coverage factor CaliFCOBE (default "2") as texts.

Output: the text of every result label, keyed by its control name ("lblKemTol",
"Diagnostico", an element of a control array as "lblPV(3)", ...), and "Tabla": the
rows of the computed grid, each an array of the texts of its columns. A calibration
adds its budget ("Label5(11)" ... "Label5(21)") and the regression panel as plain
values: "RegreN" (as "50 (5 x 10)"), "RegreT", "RegreEcuacion", "RegreR2", "RegreTa",
"RegreTb" and the verdicts "RegreTaDiag", "RegreTbDiag".

Options:
  --criterios FILE  acceptance criteria file (default: Vdk/KEMCRITE.VDK of the program
                    folder; when that one is missing there is no disposition)
@GRAFICAS@  --salida FILE     the chart file: .png, .pdf or .svg (needed with --grafica), or the
                    report file of --informe; a regular file, replaced atomically
                    (through a symbolic link: its target); a FIFO, device or folder is
                    refused
@INFORME@  --programa DIR    program folder whose Vdk/ holds the language texts, criteria, colours
                    and company name (default: the folder of kemcalc); for tests and
                    batch use. When that Vdk/ cannot be written (an installed copy),
                    the user's $XDG_DATA_HOME/Kem2018/Vdk/ is read once Kem2018 made it
  -h, --help        this text
  --version         the version of kemcalc

@SALIDA@A colour file that cannot be read gives the built-in colours and one warning line on
standard error; so does each warning of the worksheet's computation with --informe.
)USO";

// Words of a paragraph in lines of at most 'ancho' characters, each after 'sangria'.
QString Parrafo(const QString& texto, int ancho, const QString& sangria = {}, const QString& primera = {})
{
    // Greedy wrapping: the first line starts with primera when it is given, and later lines start
    // with sangria. A word moves to a new line only when the line already has a word and the word
    // would pass ancho. For example, "aa bb cc" at width 5 gives "aa bb" then "cc".
    QString r, linea = primera.isEmpty() ? sangria : primera;
    bool vacia = true;
    for (const QString& palabra : texto.split(u' ', Qt::SkipEmptyParts)) {
        // A word longer than ancho still sits alone on its line, unsplit, because a line with no
        // word never breaks.
        if (!vacia && linea.size() + 1 + palabra.size() > ancho) {
            r += linea + u'\n';
            linea = sangria;
            vacia = true;
        }
        linea += (vacia ? QString() : QStringLiteral(" ")) + palabra;
        vacia = false;
    }
    // The last line always ends with a line break; an empty text yields just the prefix and one.
    return r + linea + u'\n';
}

// "a, b or c".
QString Lista(const QStringList& l, const QString& y = QStringLiteral("or"))
{
    // All items but the last are joined with commas, and the last follows the word y. So {a, b, c}
    // gives "a, b or c", {a} gives "a", and an empty list gives an empty text because value(-1) is
    // an empty string.
    QString r = l.mid(0, l.size() - 1).join(QStringLiteral(", "));
    return r + (r.isEmpty() ? QString() : u' ' + y + u' ') + l.value(l.size() - 1);
}

QString Comillas(const QString& t)
{
    return u'"' + t + u'"';
}

// The columns the grid of a method loads at its largest counts, as "first ... last": its reading
// columns, or ('fechas') the date columns of its table.
QString ColumnasDeLecturas(const MetodoEstudio& m, bool fechas = false)
{
    const DefinicionHoja def = m.definicion();
    CuentasHoja cuentas;
    for (const CuentaCabecera& c : def.cuentas) {
        // Each header count takes the larger of its minimum and maximum, so the grid is sized at
        // its largest and every reading column is asked for. Counts with other indices are
        // ignored.
        const int n = std::max(c.minimo, c.maximo);
        if (c.indice == def.indiceOperadores)
            cuentas.operadores = n;
        else if (c.indice == def.indicePartes)
            cuentas.partes = n;
        else if (c.indice == def.indiceIntentos)
            cuentas.intentos = n;
    }
    const std::unique_ptr<DisenoRejilla> diseno = m.diseno();
    // A design whose readings are texts lists no reading columns.
    if (diseno->LecturasDeTexto())
        return {};
    // The table may have no schema; its columns then count as neither dates nor typed.
    const TablaEsquema* esquema = TablaKem(def.tabla);
    ArregloCeldas celdas;
    diseno->Dimensiona(celdas, cuentas);
    QStringList campos;
    // The callback only learns which field each cell would read: it collects the name and returns
    // a null QVariant, so nothing is loaded. By default, dates and text fields are left out; with
    // fechas, only date columns are kept.
    diseno->CargaLecturas(celdas, [&](const QString& campo) {
        const ColumnaEsquema* c = esquema ? esquema->columna(campo) : nullptr;
        const bool fecha = c && c->tipo == TipoColumna::Fecha;
        if (fechas ? fecha : !fecha && !diseno->CampoTexto(campo))
            campos << campo;
        return QVariant();
    });
    if (campos.isEmpty())
        return {};
    // The names are sorted as plain text without case, so {B2, a1, B10} becomes a1, B10, B2 and is
    // shown as "a1 ... B2".
    std::sort(campos.begin(), campos.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return campos.size() == 1 ? campos[0] : campos.first() + QStringLiteral(" ... ") + campos.last();
}

// A chart by its name, quoted when it has blanks, and its aliases.
QString NombreGrafica(const GraficaEstudio& g)
{
    // A name is quoted when it has a blank or aliases. For example, name X with aliases y and z
    // gives "X" (or y or z).
    const QString nombre = g.nombre.contains(u' ') || !g.alias.isEmpty() ? Comillas(g.nombre) : g.nombre;
    return g.alias.isEmpty() ? nombre : nombre + QStringLiteral(" (or ") + Lista(g.alias) + u')';
}

// The help: the methods, their tables, codes and charts from the method table.
QString Uso()
{
    QStringList metodos, graficas, claves, divisores;
    QString tablas;
    // The widest table name sets the column where every table's description starts.
    int ancho = 0;
    for (const QString& tabla : TablasDeMetodos())
        ancho = std::max(ancho, int(tabla.size()));
    for (const QString& tabla : TablasDeMetodos()) {
        QStringList codigos;
        // omision is the table's method for records without a code, if there is one; primero is
        // the first available method. The key and date come from omision when it exists, else from
        // primero.
        const MetodoEstudio* omision = MetodoDeCodigo(tabla, QString());
        const MetodoEstudio* primero = nullptr;
        for (const MetodoEstudio& m : Metodos()) {
            if (m.tabla != tabla || !m.Disponible())
                continue;
            if (!primero)
                primero = &m;
            // A table of one method without a method column: the method has no code.
            metodos << (m.codigo.isEmpty() ? m.ayuda : m.ayuda + QStringLiteral(" \"") + m.codigo + u'"');
            // codigos keeps every available code of the table for the method-column sentence.
            // divisores gathers divisor names across all tables, without duplicates, for the
            // exit-status paragraph.
            codigos << Comillas(m.codigo);
            for (const DivisorCabecera& d : m.definicion().divisores)
                if (!divisores.contains(d.nombre))
                    divisores << d.nombre;
            QStringList nombres;
            for (const GraficaEstudio& g : m.TodasLasGraficas())
                nombres << NombreGrafica(g);
            if (!nombres.isEmpty())
                graficas << (m.codigo.isEmpty() ? tabla : Comillas(m.codigo)) + QStringLiteral(": ") +
                                nombres.join(QStringLiteral(", ")) + u'.';
        }
        // A table with no available method gets no line in the help.
        if (!primero)
            continue;
        const DefinicionHoja def = (omision ? omision : primero)->definicion();
        claves << def.campoClave;
        QString texto = QStringLiteral("key ") + def.campoClave;
        if (!def.campoFecha.isEmpty())
            texto += QStringLiteral(", date ") + def.campoFecha;
        // The reading columns of each method, once for the methods that share them.
        QStringList rangos;
        // Methods with identical reading ranges are grouped: rangos keeps the ranges in first-seen
        // order and deRango holds the codes of each range. With a single range, no codes are
        // listed.
        QMap<QString, QStringList> deRango;
        for (const MetodoEstudio& m : Metodos()) {
            if (m.tabla != tabla || !m.Disponible())
                continue;
            const QString rango = ColumnasDeLecturas(m);
            if (rango.isEmpty())
                continue;
            if (!deRango.contains(rango))
                rangos << rango;
            deRango[rango] << Comillas(m.codigo);
        }
        QStringList lecturas;
        for (const QString& rango : rangos)
            lecturas << (rangos.size() == 1 ? rango
                                            : rango + QStringLiteral(" (") + Lista(deRango[rango]) + u')');
        if (!lecturas.isEmpty())
            texto += QStringLiteral(", readings ") + lecturas.join(QStringLiteral(", "));
        // Dates of the grid's rows, as the header's date.
        QStringList fechas;
        for (const MetodoEstudio& m : Metodos())
            if (m.tabla == tabla && m.Disponible()) {
                // Date ranges are listed once each across the table's methods.
                const QString rango = ColumnasDeLecturas(m, true);
                if (!rango.isEmpty() && !fechas.contains(rango))
                    fechas << rango;
            }
        if (!fechas.isEmpty())
            texto += QStringLiteral(", dates ") + fechas.join(QStringLiteral(", ")) +
                     QStringLiteral(" (\"yyyy-MM-dd\" or null)");
        // Only a table with a method column describes its codes and what a record without one
        // becomes: the default method when there is one, else a refusal.
        if (!def.campoMetodo.isEmpty())
            texto += QStringLiteral("; ") + def.campoMetodo + QStringLiteral(" is ") + Lista(codigos) +
                     QStringLiteral("; a record without ") + def.campoMetodo +
                     (omision ? QStringLiteral(" is taken as ") + Comillas(omision->codigo)
                              : QStringLiteral(" is refused"));
        // A record without the key of any table is taken as the first table's method for records
        // without a code.
        if (omision && omision->porOmision && omision->tabla == TablasDeMetodos().value(0))
            texto += QStringLiteral(", as is a record without the key of any table");
        // The first line shows two blanks and the table name padded to ancho + 2, and later lines
        // are indented by ancho + 4. This way every description starts in the same column within
        // 86 characters.
        tablas += Parrafo(texto + u'.', 86, QString(ancho + 4, u' '),
                          QStringLiteral("  ") + tabla.leftJustified(ancho + 2, u' '));
    }
    QString uso = QString::fromUtf8(kUso);
    // The line end after @METODOS@ is replaced too, because Parrafo ends its text with one.
    uso.replace(QStringLiteral("@METODOS@\n"),
                Parrafo(QStringLiteral("Computes one study (") + metodos.join(QStringLiteral(", ")) +
                            QStringLiteral(") and prints every result the worksheet shows as one JSON object "
                                           "(UTF-8) on standard output."),
                        86));
    uso.replace(QStringLiteral("@TABLAS@"), tablas);
    // Option paragraphs start with the option in a 20-character column and continue indented by 20
    // blanks.
    uso.replace(QStringLiteral("@GRAFICAS@"),
                Parrafo(QStringLiteral("draw a chart of the method (any case). ") + graficas.join(u' '), 86,
                        QString(20, u' '), QStringLiteral("  --grafica NAME    ")));
    uso.replace(
        QStringLiteral("@INFORME@"),
        Parrafo(QStringLiteral(
                    "print the study as its worksheet prints it, into the PDF file of --salida: \"reporte\" "
                    "(the report, portrait), \"grafica\" (the charts) or \"ambos\" (report and charts, "
                    "landscape), any case; \"AR\" prints only its landscape page (\"ambos\"). The study "
                    "needs its number (its key column: ") +
                    Lista(claves) +
                    QStringLiteral(
                        "); the object \"INST\" (columns of the instrument table) adds its instrument, and "
                        "beside it \"TIPO\" (columns of the type table; its key defaults to INSTCLASI) the "
                        "type's names of a calibration's checklist and budget. "
                        "The settings of the program folder are used (texts, criteria, colours, company "
                        "name, chart print options), so --criterios is refused. The file is a regular "
                        "file ending in .pdf, replaced atomically (through a symbolic link: its target); "
                        "a FIFO, device or folder is refused. The results are printed on standard output "
                        "as without it"),
                86, QString(20, u' '), QStringLiteral("  --informe CHOICE  ")));
    // The exit-status paragraph lists the divisor fields gathered above among the bad inputs.
    uso.replace(
        QStringLiteral("@SALIDA@"),
        Parrafo(QStringLiteral("Exit status: 0 done; 2 bad input (not JSON, not an object, a record without "
                               "the method column its table needs, unknown method, counts out of range, a "
                               "reading that is blank, not a number or out of range, a ") +
                    Lista(divisores) +
                    QStringLiteral(
                        " that is not a number above 0 (the field is named), a study its worksheet would "
                        "not compute (its warning is printed: a reference value that is not a number, no "
                        "variation, ...), results that would not be finite, an attribute study that cannot "
                        "be judged (a judgement missing or other than A or R; acceptances outside 0..20, a "
                        "curve that cannot be fitted; the reason is printed), unknown chart, damaged "
                        "criteria, unknown report choice, a study the worksheet cannot open) or a file "
                        "that cannot be read or written (standard output included; a chart or a report "
                        "goes to regular files only). Errors are one line on standard error."),
                86));
    return uso;
}

// Every refusal throws ErrorKemcalc, which main reports as one line with exit status 2.
[[noreturn]] void Falla(const QString& mensaje)
{
    throw ErrorKemcalc{mensaje};
}

// Everything written to standard output reaches it, or kemcalc fails.
void EscribeSalida(const QByteArray& datos)
{
    // errno is cleared so a value left by an earlier call is not reported. If the failure leaves
    // it at 0, the text of EIO is used instead.
    errno = 0;
    const bool escrito =
        std::fwrite(datos.constData(), 1, size_t(datos.size()), stdout) == size_t(datos.size());
    // A short write, a failed flush and the stream's error flag each count as failure, so output
    // that never arrived is not reported as exit 0.
    if (!escrito || std::fflush(stdout) != 0 || std::ferror(stdout))
        Falla(QStringLiteral("cannot write the results to standard output: %1")
                  .arg(QString::fromLocal8Bit(std::strerror(errno ? errno : EIO))));
}

QByteArray LeeEntrada(const QString& archivo)
{
    QFile f;
    // With no file name, or "-", standard input is read; otherwise the named file is opened.
    const bool ok = archivo.isEmpty() || archivo == QLatin1String("-")
                        ? f.open(stdin, QIODevice::ReadOnly)
                        : (f.setFileName(archivo), f.open(QIODevice::ReadOnly));
    if (!ok)
        Falla(QStringLiteral("cannot read %1: %2")
                  .arg(archivo.isEmpty() ? QStringLiteral("standard input") : archivo, f.errorString()));
    const QByteArray datos = f.readAll();
    // The device error is checked after readAll, so a read that failed partway is refused rather
    // than parsed.
    if (f.error() != QFileDevice::NoError)
        Falla(QStringLiteral("cannot read %1: %2").arg(archivo, f.errorString()));
    return datos;
}

// --informe is given: the worksheet windows need a QApplication.
bool PideInforme(int argc, char* argv[])
{
    // Raw argv is scanned because the application type must be chosen before the application is
    // constructed. Arguments after "--" are positional, so the scan stops there. Both "--informe
    // X" and "--informe=X" count.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--")
            return false;
        if (a == "--informe" || a.startsWith("--informe="))
            return true;
    }
    return false;
}

int Ejecuta(QGuiApplication& app)
{
    QCommandLineParser opciones;
    const QCommandLineOption criteriosOp(QStringLiteral("criterios"), {}, QStringLiteral("FILE"));
    const QCommandLineOption graficaOp(QStringLiteral("grafica"), {}, QStringLiteral("NAME"));
    const QCommandLineOption salidaOp(QStringLiteral("salida"), {}, QStringLiteral("FILE"));
    const QCommandLineOption programaOp(QStringLiteral("programa"), {}, QStringLiteral("DIR"));
    const QCommandLineOption informeOp(QStringLiteral("informe"), {}, QStringLiteral("CHOICE"));
    // No option has a parser help text; --help prints Uso instead.
    const QCommandLineOption ayudaOp(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOp(QStringLiteral("version"));
    opciones.addOptions({criteriosOp, graficaOp, salidaOp, programaOp, informeOp, ayudaOp, versionOp});
    opciones.addPositionalArgument(QStringLiteral("STUDY.json"), {});
    // Unknown options and missing values fail with the parser's own text.
    if (!opciones.parse(app.arguments()))
        Falla(opciones.errorText());
    // Help and version answer before any other check, even when other options clash.
    if (opciones.isSet(ayudaOp)) {
        EscribeSalida(Uso().toUtf8());
        return 0;
    }
    if (opciones.isSet(versionOp)) {
        EscribeSalida(
            QStringLiteral("kemcalc %1.%2\n").arg(KEM_VERSION_MAJOR).arg(KEM_VERSION_MINOR).toUtf8());
        return 0;
    }
    const QStringList archivos = opciones.positionalArguments();
    // With no positional argument, the study is read from standard input.
    if (archivos.size() > 1)
        Falla(QStringLiteral("one study file at most (see --help)"));

    const bool grafica = opciones.isSet(graficaOp);
    const bool informe = opciones.isSet(informeOp);
    int eleccion = 0;
    // A report rules out --grafica and --criterios, and needs --salida with a .pdf suffix in any
    // case: report.PDF is accepted, report.pdfx is not.
    if (informe) {
        eleccion = EleccionInforme(opciones.value(informeOp));
        if (eleccion == 0)
            Falla(QStringLiteral("unknown report choice \"%1\" (reporte, grafica or ambos)")
                      .arg(opciones.value(informeOp)));
        if (grafica)
            Falla(QStringLiteral("--informe and --grafica cannot be used together"));
        if (opciones.isSet(criteriosOp))
            Falla(
                QStringLiteral("--informe uses the criteria of the program folder; --criterios is refused"));
        const QString salida = opciones.value(salidaOp);
        if (salida.trimmed().isEmpty())
            Falla(QStringLiteral("--informe needs --salida FILE.pdf"));
        if (QFileInfo(salida).suffix().toLower() != u"pdf")
            Falla(QStringLiteral("the report is a PDF file: --salida %1 must end in .pdf").arg(salida));
    } else if (grafica) {
        if (opciones.value(salidaOp).trimmed().isEmpty())
            Falla(QStringLiteral("--grafica needs --salida FILE"));
    } else if (opciones.isSet(salidaOp)) {
        Falla(QStringLiteral("--salida needs --grafica NAME or --informe CHOICE"));
    }

    // The program folder defaults to the executable's folder; CompletaRuta is applied in both
    // cases.
    const QString programa = CompletaRuta(
        opciones.isSet(programaOp) ? opciones.value(programaOp) : QCoreApplication::applicationDirPath());
    // Installed: the user's settings once Kem2018 made them, else the installed templates.
    const QString vdk = CarpetaConfigLectura(Carpetas(programa));

    // The language texts of the program folder, so the labels read as in the worksheet.
    static TablaTextos textos;
    int idioma = 1;
    const ResultadoTextos rt = CargaTextos(vdk + kArchivoTextos, textos, idioma);
    if (rt.estado != ResultadoTextos::Ok)
        Falla(QStringLiteral("cannot read the language texts %1").arg(vdk + kArchivoTextos));
    InstalaTextos(&textos, idioma);

    Criterios criterios;
    bool hayCriterios = true;
    // A criteria file given by name must read without any error.
    if (opciones.isSet(criteriosOp)) {
        const ErrorArchivo e = LeeCriterios(opciones.value(criteriosOp), criterios);
        if (e.hay())
            Falla(QStringLiteral("cannot read the criteria: %1").arg(e.descripcion));
    } else {
        // Missing: no disposition. Damaged: refused, as a file given by name.
        const ErrorArchivo e = LeeCriterios(vdk + kArchivoCriterios, criterios);
        if (e.hay() && e.numero != kErrNoEncontrado)
            Falla(QStringLiteral("cannot read the criteria: %1").arg(e.descripcion));
        // Only a missing default file is tolerated. hayCriterios then becomes false and Evalua
        // gets no criteria, so the study has no disposition.
        hayCriterios = !e.hay();
    }

    // The record is parsed and evaluated before any chart or report, so bad input fails before a
    // file is written.
    const RegistroJson registro = RegistroJson::Lee(LeeEntrada(archivos.value(0)));
    EstudioEvaluado estudio = Evalua(registro, hayCriterios ? &criterios : nullptr, vdk);

    if (grafica) {
        const QString nombre = opciones.value(graficaOp);
        estudio.encabezado.empresa = LeeNombreEmpresa(vdk);
        std::optional<bool> dibujada;
        // Unknown names are found before a file is written.
        {
            // A trial draw on a 4 by 3 image with default colours and font checks the name. dibuja
            // gives no value for an unknown name, which is refused before GuardaGrafica touches
            // the output.
            QImage prueba(4, 3, QImage::Format_RGB32);
            QPainter p(&prueba);
            LienzoGraf l(p, QRectF(0, 0, 4, 3), JuegoColores{}, FuenteGrafica{});
            if (!estudio.dibuja(l, nombre, estudio).has_value())
                Falla(QStringLiteral("unknown chart \"%1\"").arg(nombre));
        }
        const ColoresLeidos colores = LeeJuegoColores(vdk + kArchivoColores, estudio.juegoColor);
        // A colour file that cannot be read is not fatal: it gives one warning line and the
        // built-in colours.
        if (colores.porOmision)
            std::fprintf(stderr, "kemcalc: warning: cannot read %s; the built-in colours are used\n",
                         colores.motivo.simplified().toUtf8().constData());
        QString error;
        // GuardaGrafica runs the callback to draw. dibujada stays empty if the callback never ran,
        // and value_or(false) treats that like a study with no data.
        const bool guardada = GuardaGrafica(
            opciones.value(salidaOp), colores.colores, FuenteGrafica{},
            [&](LienzoGraf& l) { dibujada = estudio.dibuja(l, nombre, estudio); }, &error);
        if (!guardada)
            Falla(error.isEmpty() ? QStringLiteral("cannot write %1").arg(opciones.value(salidaOp)) : error);
        if (!dibujada.value_or(false))
            Falla(QStringLiteral("the study has no data to chart"));
    }

    // The report is printed from the raw record, not from the evaluated study. It runs before the
    // JSON is written, so a failed report leaves standard output empty.
    if (informe)
        ImprimeInforme(registro, eleccion, programa, opciones.value(salidaOp));

    // The results JSON is written in every successful mode, after any chart or report.
    EscribeSalida(SalidaJson(estudio));
    return 0;
}

// Qt's own notices (fonts, runtime folders) would break the one-line error rule.
void CallaQt(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    // Every Qt message except a fatal one is dropped; a fatal one is printed as a single kemcalc
    // line.
    if (tipo == QtFatalMsg)
        std::fprintf(stderr, "kemcalc: %s\n", texto.simplified().toUtf8().constData());
}

} // namespace

// The exit status is whatever Ejecuta returns, 2 for an ErrorKemcalc and 1 for any other
// std::exception.
int main(int argc, char* argv[])
{
    // Runs on a server without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The handler is installed before the application exists, so notices from platform start-up
    // are silenced too.
    qInstallMessageHandler(CallaQt);
    // Without a report no widget is ever made.
    const std::unique_ptr<QGuiApplication> app = PideInforme(argc, argv)
                                                     ? std::make_unique<QApplication>(argc, argv)
                                                     : std::make_unique<QGuiApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kemcalc"));
    try {
        return Ejecuta(*app);
    } catch (const ErrorKemcalc& e) {
        // The message is simplified, so each error is exactly one line on standard error.
        QString linea = e.mensaje.simplified();
        std::fprintf(stderr, "kemcalc: %s\n", linea.toUtf8().constData());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kemcalc: internal error: %s\n", e.what());
        return 1;
    }
}
