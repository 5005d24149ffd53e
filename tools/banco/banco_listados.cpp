// Measures the listings on the large database of banco_listas (200,000 studies, 50,000 instruments):
// the first page after Preparar, the whole instrument listing to PDF, CSV and ODT, and peak memory.
//   banco_listados [folder]   (default: a temporary folder; banco_listas builds the database there)
#include "BaseDatos.h"
#include "CadenaConexion.h"
#include "FormulaListado.h"
#include "InformeListado.h"
#include "Textos.h"

#include <cstdio>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/resource.h>

using namespace kem;

namespace {

double picoMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024.0;
}

// Processor time of the process (user + system) in milliseconds: the machine may be shared.
double cpuMs()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3 +
           (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
}

// Preparar with the window's defaults, then the viewer's load and its first page at screen size.
std::unique_ptr<InformeListado> primeraPagina(QSqlDatabase db, const QString& reporte, double& ms)
{
    // The timer starts before the listing is prepared, so the figure covers building the formula,
    // opening the report, counting and drawing, not the drawing alone.
    QElapsedTimer t;
    t.start();
    EntradaListado e;
    e.reporte = reporte;
    e.campo1 = 0;
    // The first listing field (campo1 = 0) gets the default range for its type, and
    // ListadoDeReporte is dereferenced unchecked, so the report name must be one it knows.
    const RangoListado r = RangoPorOmision(CamposDeListado(*ListadoDeReporte(reporte))[0].tipo);
    e.claIni = r.inicial;
    e.claFin = r.final;
    e.rangoPorOmision = true;
    const PreparacionListado p = PreparaListado(e);
    ParametrosInforme par;
    // The report path is the KEM_RPT folder, the name and a .RPT suffix, so KEMRINS1 becomes
    // KEM_RPT/KEMRINS1.RPT.
    par.reporte = QStringLiteral(KEM_RPT "/") + reporte + QStringLiteral(".RPT");
    par.formula = p.formula;
    // There is a single sort key, descending only when sortDir1 is exactly "-".
    par.orden = {{p.sortCampo1, p.sortDir1 == u"-"}};
    // Unnamed formula values are skipped, and named ones go in as text keyed by their name.
    for (const ValorFormulaListado& v : p.valores)
        if (!v.nombre.isEmpty())
            par.valores.insert(v.nombre, TextoDeValorFormula(v.valor));
    auto informe = std::make_unique<InformeListado>(db, *ListadoDeReporte(reporte), par);
    informe->PonPapel({210, 297});
    // The record count is taken inside the timed span, before any page is drawn.
    informe->consulta().Cuenta();
    // 1000 by 707 keeps A4's side ratio of about 1.414, turned landscape.
    QImage pagina(1000, 707, QImage::Format_RGB32);
    {
        // The painter lives in its own block so that painting has ended before the elapsed time is
        // read.
        QPainter pintor(&pagina);
        informe->Dibuja(pintor, pagina.rect(), 0);
    }
    // Nanoseconds divided by 1e6 give milliseconds with fractions, so 12,345,678 ns prints as
    // 12.3.
    ms = t.nsecsElapsed() / 1e6;
    return informe;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set only when the variable is unset or empty, so a caller can
    // still choose another one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication rather than a core one, because drawing text into a QImage or a QPdfWriter
    // needs the GUI font machinery.
    QGuiApplication app(argc, argv);
    QTemporaryDir temporal;
    // The temporary folder is created even when a folder is given, and only the chosen path gets a
    // trailing slash so that file names can be appended.
    const QString carpeta = argc > 1 ? QDir(argv[1]).absolutePath() + "/" : temporal.path() + "/";
    QDir().mkpath(carpeta);
    // When the database file is absent, it is built by running banco_listas from this program's
    // own folder on the same folder, and a nonzero exit aborts with status 1.
    if (!QFile::exists(carpeta + kArchivoBDLocal)) {
        const QString generador = QCoreApplication::applicationDirPath() + QStringLiteral("/banco_listas");
        std::printf("Building the database with %s...\n", qPrintable(generador));
        if (QProcess::execute(generador, {carpeta}) != 0) {
            std::fprintf(stderr, "banco_listas failed\n");
            return 1;
        }
    }
    TablaTextos textos;
    int idioma = 1;
    // The texts are installed only when loading reports Ok; otherwise the listings run without
    // installed texts.
    if (CargaTextos(QStringLiteral(KEM_VDK "/ZnLang.VDK"), textos, idioma).estado == ResultadoTextos::Ok)
        InstalaTextos(&textos, 1);
    QSqlDatabase db = AbreBaseDatos(ArmaCadenaConexion({kConexionLocal, carpeta, {}, {}, {}, {}}));

    // The column widths (46 for the label, 10 for each number) match the row formats printed
    // below.
    std::printf("\n%-46s %10s %10s %10s\n", "operation", "wall ms", "cpu ms", "records");
    double ms = 0;
    for (const char* reporte : {"KEMREST1", "KEMRINS1"}) {
        // Both minima start at 1e9 so that the first of the three runs always replaces them.
        double mejor = 1e9, mejorCpu = 1e9;
        std::unique_ptr<InformeListado> informe;
        // informe is replaced on each run, and the one kept from the last run is reused for the
        // last-page measurement.
        for (int i = 0; i < 3; ++i) {
            const double c0 = cpuMs();
            informe = primeraPagina(db, QLatin1String(reporte), ms);
            mejor = std::min(mejor, ms);
            mejorCpu = std::min(mejorCpu, cpuMs() - c0);
        }
        std::printf("%-46s %10.1f %10.1f %10d\n",
                    qPrintable(QStringLiteral("first page after Preparar, ") + reporte + " (best of 3)"),
                    mejor, mejorCpu, informe->consulta().Cuenta());
        // The viewer's last-page button: every page laid out, the last one drawn.
        QElapsedTimer t;
        t.start();
        const double c0 = cpuMs();
        // The call to TotalPaginas is inside the timed span; with 2,500 pages the last index is
        // 2499 and 2500 is printed.
        const int ultima = informe->TotalPaginas() - 1;
        QImage pagina(1000, 707, QImage::Format_RGB32);
        {
            QPainter pintor(&pagina);
            informe->Dibuja(pintor, pagina.rect(), ultima);
        }
        std::printf("%-46s %10.1f %10.1f %10d pages\n", qPrintable(QStringLiteral("last page, ") + reporte),
                    t.nsecsElapsed() / 1e6, cpuMs() - c0, ultima + 1);
    }

    // A fresh, untimed instrument report serves all three exports below.
    std::unique_ptr<InformeListado> informe = primeraPagina(db, QStringLiteral("KEMRINS1"), ms);
    QElapsedTimer t;
    t.start();
    double c0 = cpuMs();
    const QString pdf = carpeta + QStringLiteral("listado.pdf");
    int paginas = 0;
    {
        // The writer lives in its own block so the PDF is finished and closed before its size is
        // read.
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        // The callback stores n + 1 on each call, so a last call with n = 99 leaves 100 pages.
        ImprimeInforme(*informe, w, [&](int n) {
            paginas = n + 1;
            return true;
        });
    }
    std::printf("%-46s %10.1f %10.1f %10d pages, %.1f MB\n", "whole instrument listing to PDF",
                t.nsecsElapsed() / 1e6, cpuMs() - c0, paginas, QFile(pdf).size() / 1048576.0);
    t.restart();
    c0 = cpuMs();
    {
        // The file closes at the end of the block, which flushes it before its size is read for
        // the line below.
        QFile f(carpeta + QStringLiteral("listado.csv"));
        f.open(QIODevice::WriteOnly);
        ExportaCsv(*informe, f);
    }
    std::printf("%-46s %10.1f %10.1f %10.1f MB\n", "whole instrument listing to CSV", t.nsecsElapsed() / 1e6,
                cpuMs() - c0, QFile(carpeta + QStringLiteral("listado.csv")).size() / 1048576.0);
    // The first peak is printed before the ODT export, so the second report shows what that export
    // adds to the peak.
    std::printf("\npeak memory (first pages, PDF, CSV): %.1f MB\n", picoMb());
    t.restart();
    c0 = cpuMs();
    ExportaOdt(*informe, carpeta + QStringLiteral("listado.odt"));
    std::printf("%-46s %10.1f %10.1f %10.1f MB\n", "whole instrument listing to ODT", t.nsecsElapsed() / 1e6,
                cpuMs() - c0, QFile(carpeta + QStringLiteral("listado.odt")).size() / 1048576.0);
    std::printf("peak memory (with ODT): %.1f MB\n", picoMb());
    return 0;
}
