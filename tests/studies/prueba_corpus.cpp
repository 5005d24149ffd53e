// The golden corpus: kemcalc's output and charts for a set of stored studies must not change.
#include "CarpetaPrueba.h"
#include "ProcesoPrueba.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// The trailing slash lets names of corpus files be appended directly to this path.
const QString kCorpus = QStringLiteral(KEM_CORPUS "/");

// Setting KEM_CORPUS_ESCRIBE=1 makes every test overwrite its golden files with the current output
// instead of comparing against them.
bool Escribe()
{
    return qEnvironmentVariableIntValue("KEM_CORPUS_ESCRIBE") == 1;
}

// An unreadable or missing file gives an empty array. A missing golden file is therefore compared
// as empty instead of failing the open.
QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Mean absolute difference of two pictures of the same size in grey, 0..255.
double Diferencia(const QImage& a, const QImage& b)
{
    // Pictures of different sizes get 255, the largest possible mean difference, so any tolerance
    // below that rejects them.
    if (a.size() != b.size())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_Grayscale8),
                 y = b.convertToFormat(QImage::Format_Grayscale8);
    double suma = 0;
    for (int f = 0; f < x.height(); ++f)
        for (int c = 0; c < x.width(); ++c)
            suma += std::abs(int(x.constScanLine(f)[c]) - int(y.constScanLine(f)[c]));
    // The result is the sum of grey differences divided by the pixel count. For example, one pixel
    // off by 100 in a 10 x 10 image gives 1.0.
    return suma / (double(x.width()) * x.height());
}

// The lines of a list of the corpus: tab-separated columns, '#' comments and blank lines left out.
QVector<QStringList> Lineas(const QString& lista)
{
    QVector<QStringList> r;
    QFile f(kCorpus + lista);
    // A missing list gives an empty vector, and the caller asserts against that.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return r;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        // Only a '#' in the first column makes a comment line. Lines of blanks alone are skipped
        // too.
        if (!linea.startsWith(u'#') && !linea.trimmed().isEmpty())
            r.append(linea.split(u'\t'));
    }
    return r;
}

class Corpus : public ::testing::Test
{
protected:
    // Before each test, the program folder gets the corpus criteria file, a fixed company file and
    // three tables taken from the built VDK folder.
    Corpus()
    {
        prog_.escribe(QStringLiteral("KEMCRITE.VDK"), Lee(kCorpus + QStringLiteral("KEMCRITE.VDK")));
        prog_.escribe(QStringLiteral("EMPRESA.VDK"), "\"Planta Uno\"\r\n");
        // The normal areas of the analytic attribute method, the F points of the risk analysis.
        for (const char* tabla : {"SCacnt.VDK", "F975.VDK", "F025.VDK"})
            prog_.escribe(QLatin1String(tabla),
                          Lee(QStringLiteral(KEM_PRUEBA_VDK_CONSTRUIDO "/") + QLatin1String(tabla)));
    }

    // kemcalc on a study; the exit status and standard output.
    std::pair<int, QByteArray> Ejecuta(const QString& estudio, const QStringList& extra = {},
                                       QByteArray* error = nullptr) const
    {
        QProcess p;
        // The command line is: --programa with the program folder, then the extra arguments, then
        // the study's JSON path from the corpus.
        p.start(QStringLiteral(KEM_KEMCALC), QStringList{QStringLiteral("--programa"), prog_.programa()} +
                                                 extra +
                                                 QStringList{kCorpus + estudio + QStringLiteral(".json")});
        p.waitForFinished(60000);
        if (error)
            *error = p.readAllStandardError();
        // Anything other than a normal exit is reported as status -1, so a crash cannot pass for
        // an exit code.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
    }

    CarpetaPrueba prog_;
};

TEST_F(Corpus, SalidaIgualByteAByte)
{
    // The regular expression keeps names with only one dot. This excludes golden files such as
    // <study>.salida.json from the studies run.
    const QStringList estudios = QDir(kCorpus)
                                     .entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)
                                     .filter(QRegularExpression(QStringLiteral("^[^.]+\\.json$")));
    // Requiring at least nine studies makes an empty or misplaced corpus fail instead of passing
    // with nothing run.
    ASSERT_GE(estudios.size(), 9);
    for (QString e : estudios) {
        // This removes ".json" (5 characters), leaving the base name used for the golden files.
        e.chop(5);
        QByteArray error;
        const auto [estado, salida] = Ejecuta(e, {}, &error);
        // A study kemcalc refuses: exit 2 and its one line, nothing on standard output.
        const QString rechazo = kCorpus + e + QStringLiteral(".error.txt");
        // If a <study>.error.txt file exists, the study is expected to be refused. The test then
        // compares standard error against that file instead of comparing standard output.
        if (QFile::exists(rechazo)) {
            EXPECT_EQ(estado, 2) << e.toStdString();
            EXPECT_TRUE(salida.isEmpty()) << e.toStdString();
            if (Escribe()) {
                QFile f(rechazo);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(error);
                continue;
            }
            EXPECT_EQ(error.toStdString(), Lee(rechazo).toStdString()) << e.toStdString();
            continue;
        }
        ASSERT_EQ(estado, 0) << e.toStdString() << ": " << error.toStdString();
        const QString esperada = kCorpus + e + QStringLiteral(".salida.json");
        if (Escribe()) {
            QFile f(esperada);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(salida);
            continue;
        }
        EXPECT_EQ(salida.toStdString(), Lee(esperada).toStdString()) << e.toStdString();
    }
}

// Each line of graficas.txt gives the study, the chart and the output file name. The chart must
// match its golden image exactly once both are converted to RGB32.
TEST_F(Corpus, GraficasIgualesPixelAPixel)
{
    QFile lista(kCorpus + QStringLiteral("graficas.txt"));
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly | QIODevice::Text));
    int vistas = 0;
    QTextStream in(&lista);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        if (linea.startsWith(u'#') || linea.trimmed().isEmpty())
            continue;
        const QStringList c = linea.split(u'\t');
        ASSERT_EQ(c.size(), 3) << linea.toStdString();
        const QString archivo = prog_.programa() + c[2];
        const auto [estado, salida] =
            Ejecuta(c[0], {QStringLiteral("--grafica"), c[1], QStringLiteral("--salida"), archivo});
        ASSERT_EQ(estado, 0) << linea.toStdString();
        const QString dorada = kCorpus + QStringLiteral("imagenes/") + c[2];
        if (Escribe()) {
            QDir().mkpath(kCorpus + QStringLiteral("imagenes"));
            QFile::remove(dorada);
            ASSERT_TRUE(QFile::copy(archivo, dorada));
            continue;
        }
        const QImage hecha = QImage(archivo).convertToFormat(QImage::Format_RGB32);
        const QImage esperada = QImage(dorada).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(esperada.isNull()) << dorada.toStdString();
        EXPECT_EQ(hecha.size(), esperada.size()) << linea.toStdString();
        EXPECT_TRUE(hecha == esperada) << "chart differs: " << linea.toStdString();
        ++vistas;
    }
    // The minimum of 12 charts is only checked when comparing, since in writing mode the loop
    // skips the count.
    if (!Escribe()) {
        EXPECT_GE(vistas, 12);
    }
}

// The pages kemcalc --informe prints for a study, drawn in grey at 30 dpi, must look like their golden
// pages (a small tolerance for the rasteriser): the first is <name>.png, page k further <name>-k.png.
TEST_F(Corpus, PaginasDeInformeComoLasDoradas)
{
    const QVector<QStringList> lineas = Lineas(QStringLiteral("paginas.txt"));
    ASSERT_FALSE(lineas.isEmpty());
    for (const QStringList& c : lineas) {
        ASSERT_EQ(c.size(), 3) << c.join(u'\t').toStdString();
        const QString pdf = prog_.programa() + c[2] + QStringLiteral(".pdf");
        const auto [estado, salida] =
            Ejecuta(c[0], {QStringLiteral("--informe"), c[1], QStringLiteral("--salida"), pdf});
        ASSERT_EQ(estado, 0) << c.join(u' ').toStdString();
        const QString base = prog_.programa() + c[2];
        ::Ejecuta(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"),
                                               QStringLiteral("-gray"), QStringLiteral("-png"), pdf, base});
        const QStringList hechas =
            QDir(prog_.programa()).entryList({c[2] + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
        ASSERT_FALSE(hechas.isEmpty()) << c.join(u' ').toStdString();
        // In writing mode, the old golden pages for this name are removed first, so a report with
        // fewer pages leaves no extra golden pages behind.
        if (Escribe())
            for (const QString& vieja : QDir(kCorpus + QStringLiteral("paginas"))
                                            .entryList({c[2] + QStringLiteral("-*.png")}, QDir::Files))
                QFile::remove(kCorpus + QStringLiteral("paginas/") + vieja);
        for (int k = 1; k <= hechas.size(); ++k) {
            const QImage hecha(prog_.programa() + hechas[k - 1]);
            // The first page made maps to <name>.png, and page k maps to <name>-k.png.
            const QString dorada = kCorpus + QStringLiteral("paginas/") + c[2] +
                                   (k == 1 ? QString() : QStringLiteral("-%1").arg(k)) +
                                   QStringLiteral(".png");
            if (Escribe()) {
                ASSERT_TRUE(hecha.save(dorada));
                continue;
            }
            // A mean grey difference below 1 is accepted, which allows for small differences from
            // the rasteriser.
            const double d = Diferencia(hecha, QImage(dorada));
            EXPECT_LT(d, 1) << dorada.toStdString() << " differs by " << d;
        }
        // No page more or less than the golden ones.
        if (!Escribe()) {
            // The golden page after the last page made must not exist. Together with the loop
            // above, this fixes the page count.
            EXPECT_FALSE(QFile::exists(kCorpus + QStringLiteral("paginas/") + c[2] +
                                       QStringLiteral("-%1.png").arg(hechas.size() + 1)))
                << c.join(u' ').toStdString();
        }
    }
}

} // namespace
