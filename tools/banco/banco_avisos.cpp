// Measures the due-date reminders on 200,000 instruments: the query and the window's opening.
//   banco_avisos [folder]   (default: a temporary folder; the database is built once and kept there)
// The next calibration and R&R dates spread evenly from 30 days before "today" to 700 days after it
// (one in twenty empty), so about one date in twelve falls due; a second run takes "today" 700 days
// later, when nearly every date is overdue.
#include "BaseDatos.h"
#include "CadenaConexion.h"
#include "EstadoGlobal.h"
#include "KemAvisos.h"
#include "Vencimientos.h"

#include <cstdio>
#include <ctime>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>
#include <sys/resource.h>

using namespace kem;

namespace {

constexpr int kInstrumentos = 200000;
const QDate kHoy(2026, 12, 13);

void llena(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.prepare(
        "INSERT INTO INST (INSTCLAVE, INSTDESCR, INSTLOCAL, INSTPRCAL, INSTPRKEM) VALUES (?, ?, ?, ?, ?)");
    auto* azar = QRandomGenerator::global();
    auto fecha = [azar]() -> QVariant {
        if (azar->bounded(20) == 0)
            return {};
        return kHoy.addDays(azar->bounded(-30, 700)).toString(Qt::ISODate);
    };
    db.transaction();
    for (int i = 0; i < kInstrumentos; ++i) {
        q.addBindValue(QStringLiteral("I%1").arg(i, 7, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Instrumento %1").arg(azar->bounded(5000)));
        q.addBindValue(QStringLiteral("Planta %1").arg(azar->bounded(40)));
        q.addBindValue(fecha());
        q.addBindValue(fecha());
        if (!q.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            std::exit(1);
        }
    }
    db.commit();
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temporal;
    const QString carpeta = argc > 1 ? QDir(argv[1]).absolutePath() + "/" : temporal.path() + "/";
    const QString archivo = carpeta + kArchivoBDLocal;
    QDir().mkpath(carpeta);
    const QString cadena = ArmaCadenaConexion({kConexionLocal, carpeta, {}, {}, {}, {}});

    if (!QFile::exists(archivo)) {
        std::printf("Filling %s with %d instruments...\n", qPrintable(archivo), kInstrumentos);
        QElapsedTimer t;
        t.start();
        PreparaBaseLocal(carpeta);
        {
            QSqlDatabase db = AbreBaseDatos(cadena);
            llena(db);
            QSqlQuery(db).exec("ANALYZE");
        }
        std::printf("  filled in %.1f s, %.0f MB\n", t.elapsed() / 1000.0, QFile(archivo).size() / 1048576.0);
        CierraBaseDatos(cadena);
    }

    QElapsedTimer reloj;
    reloj.start();
    QSqlDatabase db = AbreBaseDatos(cadena);
    std::printf("\nopen connection: %.2f ms\n\n", reloj.nsecsElapsed() / 1e6);

    EstadoGlobal g;
    // Wall time, and the CPU time of the process beside it (the machine may be busy).
    std::printf("%-26s %7s %16s %16s %16s\n", "today", "rows", "query ms", "window ms", "total ms");
    std::printf("%-26s %7s %16s %16s %16s\n", "", "", "wall / cpu", "wall / cpu", "wall / cpu");
    for (const QDate hoy : {kHoy, kHoy.addDays(700)}) {
        // Best of five: the query, then the window built and shown with every group expanded.
        double consulta[2] = {1e9, 1e9}, ventana[2] = {1e9, 1e9}, total[2] = {1e9, 1e9};
        qsizetype filas = 0;
        for (int i = 0; i < 5; ++i) {
            reloj.restart();
            const double cpu0 = cpuMs();
            QVector<Vencimiento> lista = LeeVencimientos(db, hoy);
            const double c[2] = {reloj.nsecsElapsed() / 1e6, cpuMs() - cpu0};
            filas = lista.size();
            reloj.restart();
            const double cpu1 = cpuMs();
            {
                KemAvisos w(g, db, std::move(lista));
                w.show();
                QCoreApplication::processEvents();
                w.Lista->viewport()->repaint();
                const double v[2] = {reloj.nsecsElapsed() / 1e6, cpuMs() - cpu1};
                for (int k = 0; k < 2; ++k) {
                    consulta[k] = std::min(consulta[k], c[k]);
                    ventana[k] = std::min(ventana[k], v[k]);
                    total[k] = std::min(total[k], c[k] + v[k]);
                }
            }
        }
        const QString nombre = hoy.toString(Qt::ISODate) + (hoy == kHoy ? " (typical)" : " (all overdue)");
        std::printf("%-26s %7lld %7.1f / %6.1f %7.1f / %6.1f %7.1f / %6.1f\n", qPrintable(nombre),
                    static_cast<long long>(filas), consulta[0], consulta[1], ventana[0], ventana[1], total[0],
                    total[1]);
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("\npeak memory: %.1f MB\n", uso.ru_maxrss / 1024.0);
    return 0;
}
