// Screenshots of the study worksheets for the manual: opens a run folder's database, completes a
// sample study with readings, and saves each tab, each chart, the method selector and a printed page.
//   capturas_hoja <run folder> <output folder> [sample records .sql, loaded into an empty database]
#include "Arranque.h"
#include "BaseDatos.h"
#include "Calibracion.h"
#include "Dialogos.h"
#include "Estabilidad.h"
#include "EstadoGlobal.h"
#include "GuardaEstudio.h"
#include "HojasMetodo.h"
#include "ImpresionHoja.h"
#include "KemBiasGC.h"
#include "KemBiasT1.h"
#include "KemBiasX.h"
#include "KemColor.h"
#include "KemEstuA.h"
#include "KemEstuC.h"
#include "KemEstuL.h"
#include "KemEstuX.h"
#include "KemStab2.h"
#include "Linealidad.h"
#include "MediasRangos.h"
#include "Rangos.h"
#include "RejillaHoja.h"
#include "Sesgo.h"
#include "Textos.h"
#include "Tipo1.h"

#include <cmath>
#include <cstdio>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <random>

using namespace kem;

namespace {

// Readings of the sample study: ten parts around 12 mm, three operators with small biases.
double Lectura(int k, int t, int p)
{
    // Parts are indexed with p - 1 and biases with k - 1, so p runs 1 to 10 and k runs 1 to 3.
    static const double partes[] = {11.962, 12.031, 11.988, 12.054, 11.941,
                                    12.012, 11.976, 12.045, 11.995, 12.021};
    static const double sesgo[] = {0.0, 0.006, -0.004};
    // The seed comes from the indices, so each reading repeats exactly between runs; k = 2, t = 3,
    // p = 4 seeds with 234.
    std::mt19937 azar(unsigned(k * 100 + t * 10 + p));
    std::normal_distribution<double> ruido(0.0, 0.0045);
    // Rounding to 0.001 gives, for example, 12.0543 → 12.054.
    return std::round((partes[p - 1] + sesgo[k - 1] + ruido(azar)) * 1000) / 1000;
}

// Readings of the sample calibration: a 0-150 mm caliper on five gauge blocks, reading 0.02 mm steps,
// its error growing slightly with the length.
double LecturaCali(int p, int j)
{
    static const double patrones[] = {10, 25, 50, 100, 150};
    // Here j goes up to 10, so a step of 20 between standards keeps the seeds within one call
    // pattern apart.
    std::mt19937 azar(unsigned(9000 + p * 20 + j));
    std::normal_distribution<double> ruido(0.0, 0.009);
    // For the 100 mm block the mean is 100 + 0.004 + 0.012 = 100.016; rounding to a multiple of
    // 0.02 then gives 100.02 before noise.
    const double v = patrones[p - 1] + 0.004 + 0.00012 * patrones[p - 1] + ruido(azar);
    return std::round(v / 0.02) * 0.02;
}

// Readings of the sample bias study: a 30 mm gauge block of reference value 30.002 mm measured in ten
// subgroups of three, reading about 1 um high.
double LecturaBias(int s, int j)
{
    std::mt19937 azar(unsigned(7000 + s * 10 + j));
    std::normal_distribution<double> ruido(0.0, 0.0016);
    // Seeds 7000 + s*10 + j stay distinct because j goes only up to 3.
    return std::round((30.0029 + ruido(azar)) * 1000) / 1000;
}

// Readings of the sample stability study: a 25 mm setting master measured with a micrometer every
// Monday for twenty weeks, three readings each time; from week 17 on the micrometer reads about 4 um
// higher (its anvil was knocked).
double LecturaEstab(int s, int j)
{
    std::mt19937 azar(unsigned(9000 + s * 10 + j));
    std::normal_distribution<double> ruido(0.0, 0.0011);
    // From s = 17 on, 0.004 mm is added, so weeks 17 to 20 read about 25.0048.
    return std::round((25.0008 + (s >= 17 ? 0.004 : 0.0) + ruido(azar)) * 1000) / 1000;
}

// Grabs the widget as shown, saves it in the format given by the extension, and prints the path.
void Guarda(QWidget* w, const QString& archivo)
{
    w->grab().save(archivo);
    std::printf("%s\n", qPrintable(archivo));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "capturas_hoja <run folder> <output folder>\n");
        return 2;
    }
    // Both folders are made absolute and end with a slash so that file names can simply be
    // appended.
    const QString programa = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const QString salida = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + u'/';
    QDir().mkpath(salida);
    EstadoGlobal& g = Global();
    MensajesGuardados canal;
    // A failed start exits with 1 before anything is written.
    if (!Arranca(programa, g, canal))
        return 1;
    InstalaTextos(&g.Textos, g.IdiomaActual);
    g.NivelAcceso = QStringLiteral("W");
    // The local database at g.RutaBD is prepared before the connection is opened.
    PreparaBaseLocal(g.RutaBD);
    QSqlDatabase db = AbreBaseDatos(g.CadenaConexion);
    // The sample SQL is loaded only when a third argument is given and the INST query returns no
    // row.
    if (argc > 3 && QSqlQuery(QStringLiteral("SELECT 1 FROM INST"), db).next() == false) {
        QFile f(QString::fromLocal8Bit(argv[3]));
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        // Statements are split at semicolons; blank pieces are skipped, and a failing statement is
        // reported while the rest still run.
        for (const QString& sql : QString::fromUtf8(f.readAll()).split(u';', Qt::SkipEmptyParts)) {
            QSqlQuery q(db);
            if (!sql.trimmed().isEmpty() && !q.exec(sql))
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        }
    }
    // Every dialog is answered Yes, so no question stops the run.
    Dialogos::PonRespondedor([](const Dialogos::Peticion&) { return QMessageBox::Yes; });

    // The readings of the sample study.
    CamposRegistro lecturas{{QStringLiteral("ESTUNUMER"), QStringLiteral("R-0101")}};
    // Three values of k, three of t and ten parts make 90 readings for R-0101.
    for (int k = 1; k <= 3; ++k)
        for (int t = 1; t <= 3; ++t)
            for (int p = 1; p <= 10; ++p)
                lecturas.append({CampoLecturaMR(k, t, p), Lectura(k, t, p)});
    GuardaEstudio(db, QStringLiteral("ESTU"), QStringLiteral("ESTUNUMER"), lecturas, std::nullopt);

    {
        KemEstuX x(g, db);
        x.show();
        app.processEvents();
        Guarda(&x, salida + QStringLiteral("hoja-metodo.png"));
    }

    // Change mode and the key must be set before AperturaDe(g) is read in the sheet's constructor.
    g.ModoHoja = QStringLiteral("Cambio");
    g.ClaveActual = QStringLiteral("R-0101");
    KemEstuL h(g, db, AperturaDe(g));
    h.resize(1000, 640);
    h.show();
    app.processEvents();
    // Calculate and save first, so the results and charts captured below have content.
    h.BCalculo_Click();
    h.BGuardar_Click();
    const char* pestanas[] = {"hoja-encabezado", "hoja-lecturas", "hoja-resultados", "hoja-graficas"};
    // Tab indices 0 to 3 line up with the four names in pestanas.
    for (int i = 0; i < 4; ++i) {
        h.SSTab1->setCurrentIndex(i);
        app.processEvents();
        Guarda(&h, salida + QLatin1String(pestanas[i]) + QStringLiteral(".png"));
    }
    const char* graficas[] = {"grafica-apilada",    "grafica-operadores", "grafica-corrida",
                              "grafica-dispersion", "grafica-bigotes",    "grafica-error"};
    for (int i = 0; i < 6; ++i) {
        // Combo indices 0 to 5 line up with the names in graficas, and each image is drawn at 960
        // by 720 whatever the window size.
        h.Combo1->setCurrentIndex(i);
        h.Redibuja();
        h.ImagenGrafica(QSize(960, 720)).save(salida + QLatin1String(graficas[i]) + QStringLiteral(".png"));
        std::printf("%s\n", graficas[i]);
    }
    for (int eleccion : {1, 3}) {
        // Each print is sent to a PDF named by its choice number; only choices 1 and 3 are printed
        // here.
        PonDestinoImpresion({eleccion, salida + QStringLiteral("impresion-%1.pdf").arg(eleccion)});
        h.BImpreForm_Click();
    }
    // The ANOVA and range-method sample studies, with the same kind of readings.
    CamposRegistro anova{{QStringLiteral("ESTUNUMER"), QStringLiteral("R-0102")}};
    for (int k = 1; k <= 3; ++k)
        for (int t = 1; t <= 3; ++t)
            for (int p = 1; p <= 10; ++p)
                anova.append({CampoLecturaMR(k, t, p), std::round((Lectura(k, t, p) - 10.5) * 1000) / 1000});
    GuardaEstudio(db, QStringLiteral("ESTU"), QStringLiteral("ESTUNUMER"), anova, std::nullopt);
    CamposRegistro rangos{{QStringLiteral("ESTUNUMER"), QStringLiteral("R-0104")}};
    for (int k = 1; k <= 5; ++k)
        for (int p = 1; p <= 10; ++p)
            rangos.append({CampoLecturaRangos(k, p),
                           std::round((Lectura(std::min(k, 3), k > 3 ? k - 2 : 1, p) - 9.5) * 1000) / 1000});
    GuardaEstudio(db, QStringLiteral("ESTU"), QStringLiteral("ESTUNUMER"), rangos, std::nullopt);
    // otra repeats the sheet steps and saves four tabs as prefix-0 to prefix-3 plus
    // prefix-grafica.
    auto otra = [&](HojaEstudio& hoja, const QString& prefijo) {
        hoja.resize(1000, 640);
        hoja.show();
        app.processEvents();
        hoja.BCalculo_Click();
        hoja.BGuardar_Click();
        for (int i = 0; i < 4; ++i) {
            hoja.SSTab1->setCurrentIndex(i);
            app.processEvents();
            Guarda(&hoja, salida + prefijo + QStringLiteral("-%1.png").arg(i));
        }
        hoja.ImagenGrafica(QSize(960, 720)).save(salida + prefijo + QStringLiteral("-grafica.png"));
    };
    {
        // The key is changed before each constructor, because AperturaDe reads g then; the change
        // mode from earlier still holds.
        g.ClaveActual = QStringLiteral("R-0102");
        KemEstuA a(g, db, AperturaDe(g));
        otra(a, QStringLiteral("anova"));
        g.ClaveActual = QStringLiteral("R-0104");
        KemEstuC c(g, db, AperturaDe(g));
        otra(c, QStringLiteral("rangos"));
    }
    // The bias study by the control-chart method: each tab, the X-R chart, the histogram and the
    // printed report, chart and both.
    {
        CamposRegistro sesgo{{QStringLiteral("BiasNUMER"), QStringLiteral("B-0201")}};
        // Ten subgroups of three give 30 readings.
        for (int s = 1; s <= 10; ++s)
            for (int j = 1; j <= 3; ++j)
                sesgo.append({CampoLecturaBias(s, j), LecturaBias(s, j)});
        GuardaEstudio(db, QStringLiteral("BIAS"), QStringLiteral("BiasNUMER"), sesgo, std::nullopt);
        g.ModoHoja = QStringLiteral("Cambio");
        g.ClaveActual = QStringLiteral("B-0201");
        KemBiasGC b(g, db, AperturaDe(g));
        b.resize(1000, 640);
        b.show();
        app.processEvents();
        b.BCalculo_Click();
        b.BGuardar_Click();
        const char* pestanasBias[] = {"sesgo-encabezado", "sesgo-lecturas", "sesgo-resultados",
                                      "sesgo-graficas", "sesgo-histograma"};
        // The loop is bounded by both the tab count and the five names, so a sheet with fewer tabs
        // saves fewer images.
        for (int i = 0; i < b.SSTab1->count() && i < 5; ++i) {
            b.SSTab1->setCurrentIndex(i);
            app.processEvents();
            Guarda(&b, salida + QLatin1String(pestanasBias[i]) + QStringLiteral(".png"));
        }
        // Tab 3 is selected before the chart image is taken.
        b.SSTab1->setCurrentIndex(3);
        app.processEvents();
        b.ImagenGrafica(QSize(960, 720)).save(salida + QStringLiteral("sesgo-xr.png"));
        std::printf("sesgo-xr\n");
        for (int eleccion : {1, 2, 3}) {
            PonDestinoImpresion({eleccion, salida + QStringLiteral("sesgo-impresion-%1.pdf").arg(eleccion)});
            b.BImpreForm_Click();
        }
    }
    // The bias method selector, and the study by the independent-sample method: twenty caliper
    // readings of a 50 mm gauge block.
    {
        KemBiasX x(g, db);
        x.show();
        app.processEvents();
        Guarda(&x, salida + QStringLiteral("sesgo-metodo.png"));
    }
    {
        static const double lecturas[] = {50.00, 50.02, 49.98, 50.00, 50.02, 50.00, 50.00,
                                          49.98, 50.02, 50.00, 50.02, 50.00, 49.98, 50.00,
                                          50.02, 50.00, 50.00, 50.02, 49.98, 50.00};
        CamposRegistro mi{{QStringLiteral("BiasNUMER"), QStringLiteral("B-0202")}};
        // Readings are numbered from 1 to 20 and come from lecturas[r - 1].
        for (int r = 1; r <= 20; ++r)
            mi.append({CampoLecturaBiasMI(r), lecturas[r - 1]});
        GuardaEstudio(db, QStringLiteral("BIAS"), QStringLiteral("BiasNUMER"), mi, std::nullopt);
        g.ModoHoja = QStringLiteral("Cambio");
        g.ClaveActual = QStringLiteral("B-0202");
        KemBiasMI b(g, db, AperturaDe(g));
        b.resize(1000, 640);
        b.show();
        app.processEvents();
        b.BCalculo_Click();
        b.BGuardar_Click();
        // Three intervals: one bar for each value the caliper gave.
        if (auto* intervalos = b.findChild<QLineEdit*>(QStringLiteral("txtInterval")))
            intervalos->setText(QStringLiteral("3"));
        const char* pestanasMI[] = {"sesgo-mi-encabezado", "sesgo-mi-lecturas", "sesgo-mi-resultados",
                                    "sesgo-mi-histograma"};
        for (int i = 0; i < b.SSTab1->count() && i < 4; ++i) {
            b.SSTab1->setCurrentIndex(i);
            app.processEvents();
            Guarda(&b, salida + QLatin1String(pestanasMI[i]) + QStringLiteral(".png"));
        }
        for (int eleccion : {1, 2, 3}) {
            PonDestinoImpresion(
                {eleccion, salida + QStringLiteral("sesgo-mi-impresion-%1.pdf").arg(eleccion)});
            b.BImpreForm_Click();
        }
    }
    // The Type-1 study: a micrometer read fifty times on a 25 mm setting ring, a slow drift of the
    // first readings as the micrometer warms in the hand.
    {
        CamposRegistro t1{{QStringLiteral("BiasNUMER"), QStringLiteral("B-0203")}};
        // A fixed seed of 203 makes the fifty readings repeat between runs.
        std::mt19937 azar(203);
        std::normal_distribution<double> ruido(0.0, 0.0011);
        for (int r = 1; r <= 50; ++r) {
            // The drift is 0.0003 × (8 − r), so r = 1 adds 0.0021 and r = 8 adds nothing.
            const double deriva = r <= 8 ? 0.0003 * (8 - r) : 0.0;
            t1.append({CampoLecturaBiasMI(r), std::round((25.0009 + deriva + ruido(azar)) * 1000) / 1000});
        }
        GuardaEstudio(db, QStringLiteral("BIAS"), QStringLiteral("BiasNUMER"), t1, std::nullopt);
        g.ModoHoja = QStringLiteral("Cambio");
        g.ClaveActual = QStringLiteral("B-0203");
        KemBiasT1 b(g, db, AperturaDe(g));
        b.resize(1000, 640);
        b.show();
        app.processEvents();
        b.BCalculo_Click();
        b.BGuardar_Click();
        // Seven intervals: one bar for each value the micrometer gave.
        if (auto* intervalos = b.findChild<QLineEdit*>(QStringLiteral("txtInterval")))
            intervalos->setText(QStringLiteral("7"));
        const char* pestanasT1[] = {"tipo1-encabezado", "tipo1-lecturas", "tipo1-resultados", "tipo1-corrida",
                                    "tipo1-histograma"};
        for (int i = 0; i < b.SSTab1->count() && i < 5; ++i) {
            b.SSTab1->setCurrentIndex(i);
            app.processEvents();
            Guarda(&b, salida + QLatin1String(pestanasT1[i]) + QStringLiteral(".png"));
        }
        for (int eleccion : {1, 2, 3}) {
            PonDestinoImpresion({eleccion, salida + QStringLiteral("tipo1-impresion-%1.pdf").arg(eleccion)});
            b.BImpreForm_Click();
        }
    }
    // The stability study: each tab, the X-R chart and the printed report, chart and both.
    {
        CamposRegistro estab{{QStringLiteral("STABNUMER"), QStringLiteral("E-0301")}};
        for (int s = 1; s <= 20; ++s) {
            // Each subgroup date is seven days after the one before.
            estab.append({CampoFechaEstab(s), QDate(2026, 7, 6).addDays(7 * (s - 1))});
            for (int j = 1; j <= 3; ++j)
                estab.append({CampoLecturaEstab(s, j), LecturaEstab(s, j)});
        }
        GuardaEstudio(db, QStringLiteral("STAB"), QStringLiteral("STABNUMER"), estab, std::nullopt);
        g.ModoHoja = QStringLiteral("Cambio");
        g.ClaveActual = QStringLiteral("E-0301");
        KemStab2 e(g, db, AperturaDe(g));
        e.resize(1000, 640);
        e.show();
        app.processEvents();
        e.BCalculo_Click();
        e.BGuardar_Click();
        const char* pestanasEstab[] = {"estab-encabezado", "estab-lecturas", "estab-resultados",
                                       "estab-graficas"};
        for (int i = 0; i < e.SSTab1->count() && i < 4; ++i) {
            e.SSTab1->setCurrentIndex(i);
            app.processEvents();
            Guarda(&e, salida + QLatin1String(pestanasEstab[i]) + QStringLiteral(".png"));
        }
        e.ImagenGrafica(QSize(960, 720)).save(salida + QStringLiteral("estab-xr.png"));
        std::printf("estab-xr\n");
        for (int eleccion : {1, 2, 3}) {
            PonDestinoImpresion({eleccion, salida + QStringLiteral("estab-impresion-%1.pdf").arg(eleccion)});
            e.BImpreForm_Click();
        }
    }
    // The calibration: each tab, the regression and the printed report, chart and both.
    if (const MetodoEstudio* m = MetodoDeCodigo(QStringLiteral("CALI"), QString()); HayHoja(m)) {
        static const double patrones[] = {10, 25, 50, 100, 150};
        CamposRegistro cali{{QStringLiteral("CALINUMER"), QStringLiteral("C-0401")}};
        for (int p = 1; p <= 5; ++p) {
            // Each standard's value is followed by its ten readings: 5 + 50 fields.
            cali.append({CampoPatronCali(p), patrones[p - 1]});
            for (int j = 1; j <= 10; ++j)
                cali.append({CampoLecturaCali(p, j), LecturaCali(p, j)});
        }
        GuardaEstudio(db, QStringLiteral("CALI"), QStringLiteral("CALINUMER"), cali, std::nullopt);
        g.ModoHoja = QStringLiteral("Cambio");
        g.ClaveActual = QStringLiteral("C-0401");
        std::unique_ptr<HojaEstudio> c = CreaHoja(g, db, m, AperturaDe(g), nullptr);
        c->resize(1000, 640);
        c->show();
        app.processEvents();
        c->BCalculo_Click();
        c->BGuardar_Click();
        const char* pestanasCali[] = {"cali-encabezado", "cali-lecturas", "cali-regresion", "cali-atributos",
                                      "cali-incertidumbre"};
        for (int i = 0; i < c->SSTab1->count() && i < 5; ++i) {
            c->SSTab1->setCurrentIndex(i);
            app.processEvents();
            // The grid scrolled to its right end: the last readings and the results of each standard.
            if (i == 1) {
                QScrollBar* barra = c->Table2->derecha()->horizontalScrollBar();
                // The scroll happens after the tab change and its events, and another pass
                // repaints before the grab.
                barra->setValue(barra->maximum());
                app.processEvents();
            }
            Guarda(c.get(), salida + QLatin1String(pestanasCali[i]) + QStringLiteral(".png"));
        }
        c->ImagenGrafica(QSize(960, 720)).save(salida + QStringLiteral("cali-regre.png"));
        std::printf("cali-regre\n");
        for (int eleccion : {1, 2, 3}) {
            PonDestinoImpresion({eleccion, salida + QStringLiteral("cali-impresion-%1.pdf").arg(eleccion)});
            c->BImpreForm_Click();
        }
    }
    // The linearity study: the reference manual's five parts read twelve times; each tab, the chart and
    // the printed report, chart and both.
    if (const MetodoEstudio* m = MetodoDeCodigo(QStringLiteral("LINE"), QStringLiteral("LN")); HayHoja(m)) {
        // Readings are held as space-separated text; exactly twelve tokens per part are read.
        static const char* const lecturas[5] = {"2.7 2.5 2.4 2.5 2.7 2.3 2.5 2.5 2.4 2.4 2.6 2.4",
                                                "5.1 3.9 4.2 5.0 3.8 3.9 3.9 3.9 3.9 4.0 4.1 3.8",
                                                "5.8 5.7 5.9 5.9 6.0 6.1 6.0 6.1 6.4 6.3 6.0 6.1",
                                                "7.6 7.7 7.8 7.7 7.8 7.8 7.8 7.7 7.8 7.5 7.6 7.7",
                                                "9.1 9.3 9.5 9.3 9.4 9.5 9.5 9.5 9.6 9.2 9.3 9.4"};
        CamposRegistro line{{QStringLiteral("LINENUMER"), QStringLiteral("L-0101")},
                            {QStringLiteral("LINEMETOD"), QStringLiteral("LN")},
                            {QStringLiteral("LINENPART"), 5},
                            {QStringLiteral("LINENLECT"), 12},
                            {QStringLiteral("LINEVPROC"), 6},
                            {QStringLiteral("LINEDECIM"), 2}};
        for (int p = 1; p <= 5; ++p) {
            // The reference values are 2, 4, 6, 8 and 10.
            line.append({CampoReferenciaLinea(p), 2.0 * p});
            const QStringList l = QString::fromLatin1(lecturas[p - 1]).split(u' ');
            for (int j = 1; j <= 12; ++j)
                line.append({CampoLecturaLinea(p, j), l[j - 1].toDouble()});
        }
        GuardaEstudio(db, QStringLiteral("LINE"), QStringLiteral("LINENUMER"), line, std::nullopt);
        g.ModoHoja = QStringLiteral("Cambio");
        g.ClaveActual = QStringLiteral("L-0101");
        std::unique_ptr<HojaEstudio> l = CreaHoja(g, db, m, AperturaDe(g), nullptr);
        l->resize(1000, 640);
        l->show();
        app.processEvents();
        l->BCalculo_Click();
        l->BGuardar_Click();
        const char* pestanas[] = {"line-encabezado", "line-lecturas", "line-resultados", "line-grafica"};
        for (int i = 0; i < l->SSTab1->count() && i < 4; ++i) {
            l->SSTab1->setCurrentIndex(i);
            app.processEvents();
            Guarda(l.get(), salida + QLatin1String(pestanas[i]) + QStringLiteral(".png"));
        }
        for (int eleccion : {1, 2, 3}) {
            PonDestinoImpresion({eleccion, salida + QStringLiteral("line-impresion-%1.pdf").arg(eleccion)});
            l->BImpreForm_Click();
        }
    }
    {
        // The colors window opens on the colors file inside the configuration folder.
        KemColor k(g.RutaConfig + kArchivoColores, 2);
        k.show();
        app.processEvents();
        Guarda(&k, salida + QStringLiteral("colores.png"));
    }
    return 0;
}
