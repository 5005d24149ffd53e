// Measures the R&R studies list on a large local database and the same SQL in the sqlite3 tool.
//   banco_listas [folder]   (default: a temporary folder; the database is built once and kept there)
#include "BaseDatos.h"
#include "CadenaConexion.h"
#include "ConsultaLista.h"
#include "Esquema.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sys/resource.h>

using namespace kem;

namespace {

// Keys are the prefix and a seven-digit zero-padded index, so the 200,000 studies run from
// E0000000 to E0199999.
constexpr int kEstudios = 200000;
constexpr int kInstrumentos = 50000;
constexpr int kPrimeraPantalla = 200; // the list model's page

// These are the columns the list asks for, in order; sentenciasLista adds ESTUNUMER after them so
// the sqlite3 side selects the same data.
const QStringList kColumnasLista{"ESTUNUMER", "ESTUFECHA", "ESTUINSTR", "ESTUREALI", "ESTUPRODU",
                                 "ESTUCARAC", "ESTUUNIDA", "ESTUDECIM", "ESTUTOLER", "ESTUNSIGM",
                                 "ESTUMETOD", "ESTUNOPER", "ESTUNMUES", "ESTUNINTE", "ESTUVEERR",
                                 "ESTUVOERR", "ESTURRERR", "ESTUOBSER"};

// One prepared INSERT with a placeholder for each schema column is run once per row, inside a
// single transaction, with each value chosen by the column's role.
void llena(QSqlDatabase& db, const TablaEsquema& t, int filas, const QString& prefijo)
{
    const QStringList personas{"Ana", "Luis", "María", "Pedro", "Sofía", "Jorge", "Elena", "Raúl"};
    const QStringList metodos{"L", "A", "C", "AC", "AR", "AL"};
    QStringList cols, marcas;
    for (const ColumnaEsquema& c : t.columnas) {
        cols.append(c.nombre);
        marcas.append(QStringLiteral("?"));
    }
    QSqlQuery q(db);
    // The statement reads, for example, INSERT INTO ESTU (A, B) VALUES (?, ?), with the columns in
    // schema order.
    q.prepare(QStringLiteral("INSERT INTO ") + t.nombre + " (" + cols.join(", ") + ") VALUES (" +
              marcas.join(", ") + ")");
    auto* azar = QRandomGenerator::global();
    // A single transaction wraps every row, so SQLite does not commit after each insert.
    db.transaction();
    for (int i = 0; i < filas; ++i) {
        for (const ColumnaEsquema& c : t.columnas) {
            QVariant v;
            if (c.nombre == t.clave)
                v = prefijo + QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
            else if (c.tipo == TipoColumna::Numero)
                v = azar->bounded(1000.0) / 100.0;
            else if (c.tipo == TipoColumna::Fecha)
                v = QDate(2010, 1, 1).addDays(azar->bounded(5000)).toString(Qt::ISODate);
            else if (c.nombre.endsWith("REALI"))
                v = personas[azar->bounded(int(personas.size()))];
            else if (c.nombre.endsWith("METOD"))
                v = metodos[azar->bounded(int(metodos.size()))];
            else
                v = QStringLiteral("%1 %2")
                        .arg(c.nombre.mid(4))
                        .arg(azar->bounded(500))
                        .left(std::max(c.ancho, 20));
            // Values are bound by position, in the same column order as the statement text.
            q.addBindValue(v);
        }
        // Any failed insert prints the error and ends the program with status 1 before the commit.
        if (!q.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            std::exit(1);
        }
    }
    db.commit();
}

// Runs statements in the sqlite3 tool and returns the summed "real" run times in milliseconds.
double tiempoCli(const QString& archivo, const QStringList& sentencias)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {archivo});
    if (!p.waitForStarted())
        return -1;
    // The script turns on sqlite3's timer and sends query results to /dev/null, so only the timing
    // lines are read back from standard output.
    QByteArray guion = ".timer on\n.output /dev/null\n";
    for (const QString& s : sentencias)
        guion += s.toUtf8() + ";\n";
    p.write(guion);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    double total = 0;
    for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
        if (l.startsWith("Run Time: real "))
            total += l.mid(15).split(' ').first().toDouble() * 1000;
    return total;
}

QString literal(const QVariant& v)
{
    // Doubles are written with 17 significant digits so the value read back is the same double;
    // other values are quoted with inner quotes doubled, so a'b becomes 'a''b'.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The statements the list issues for a filter and order, with literals for the sqlite3 tool.
QStringList sentenciasLista(const Filtro& f, const QVector<OrdenLista>& orden)
{
    const TablaEsquema& t = *TablaKem("ESTU");
    SqlConParametros donde = SqlDeFiltro(f, t, Motor::SQLite);
    QString w = donde.sql;
    for (const QVariant& v : donde.parametros)
        w.replace(w.indexOf(u'?'), 1, literal(v));
    // An empty filter leaves out the WHERE clause.
    const QString desde = " FROM ESTU" + (w.isEmpty() ? QString() : " WHERE " + w);
    QStringList o;
    // With no order given, the rows are sorted by ESTUNUMER ascending.
    for (const OrdenLista& x : orden.isEmpty() ? QVector<OrdenLista>{{"ESTUNUMER", false}} : orden)
        o.append(x.columna + (x.descendente ? " DESC" : ""));
    // There are two statements: the count, then the first screen of kPrimeraPantalla rows.
    return {"SELECT count(*)" + desde, "SELECT " + kColumnasLista.join(", ") + ", ESTUNUMER" + desde +
                                           " ORDER BY " + o.join(", ") +
                                           QStringLiteral(" LIMIT %1 OFFSET 0").arg(kPrimeraPantalla)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporal;
    const QString carpeta = argc > 1 ? QDir(argv[1]).absolutePath() + "/" : temporal.path() + "/";
    const QString archivo = carpeta + kArchivoBDLocal;
    QDir().mkpath(carpeta);
    const QString cadena = ArmaCadenaConexion({kConexionLocal, carpeta, {}, {}, {}, {}});

    // Filling runs only when the file is absent, so later runs reuse the database and time only
    // the queries.
    if (!QFile::exists(archivo)) {
        std::printf("Filling %s with %d studies and %d instruments...\n", qPrintable(archivo), kEstudios,
                    kInstrumentos);
        QElapsedTimer t;
        t.start();
        PreparaBaseLocal(carpeta);
        {
            QSqlDatabase db = AbreBaseDatos(cadena);
            llena(db, *TablaKem("ESTU"), kEstudios, "E");
            llena(db, *TablaKem("INST"), kInstrumentos, "I");
            // ANALYZE collects the table statistics that SQLite's query planner uses.
            QSqlQuery(db).exec("ANALYZE");
        }
        std::printf("  filled in %.1f s, %.0f MB\n", t.elapsed() / 1000.0, QFile(archivo).size() / 1048576.0);
        // The handle in the block above has already gone out of scope when the connection named by
        // the string is closed.
        CierraBaseDatos(cadena);
    }

    struct Operacion
    {
        const char* nombre;
        Filtro filtro;
        // An empty order means the default key order (ESTUNUMER), both in the list and in
        // sentenciasLista.
        QVector<OrdenLista> orden;
    };
    const Operacion operaciones[] = {
        {"first screen with count", {}, {}},
        {"prefix filter REALI 'Lu'", {{{"ESTUREALI", Comparacion::Empieza, "Lu"}}}, {}},
        {"contains filter REALI 'a'", {{{"ESTUREALI", Comparacion::Contiene, "a"}}}, {}},
        {"sort by PRODU, key", {}, {{"ESTUPRODU", false}, {"ESTUNUMER", false}}},
    };

    QElapsedTimer reloj;
    reloj.start();
    QSqlDatabase db = AbreBaseDatos(cadena);
    ConsultaLista lista(db, "ESTU", kColumnasLista);
    // This time covers opening the connection and building the list query.
    const double abrir = reloj.nsecsElapsed() / 1e6;
    std::printf("\nopen connection and list query: %.2f ms\n\n", abrir);
    std::printf("%-28s %10s %10s %7s %8s\n", "operation", "list ms", "sqlite3 ms", "ratio", "rows");
    for (const Operacion& op : operaciones) {
        // Best of three, both sides, so that the page cache is warm for both.
        double mejor = 1e9, mejorCli = 1e9;
        int cuenta = 0;
        for (int i = 0; i < 3; ++i) {
            // Only the refresh and the fetch of the first screen are timed; Cuenta and the sqlite3
            // run are outside the timer.
            reloj.restart();
            lista.Refresca(op.filtro, op.orden);
            auto filas = lista.Filas(0, kPrimeraPantalla);
            mejor = std::min(mejor, reloj.nsecsElapsed() / 1e6);
            cuenta = lista.Cuenta();
            mejorCli = std::min(mejorCli, tiempoCli(archivo, sentenciasLista(op.filtro, op.orden)));
        }
        // The ratio is list time over sqlite3 time, so 3.0 ms against 1.5 ms prints 2.00.
        std::printf("%-28s %10.2f %10.2f %7.2f %8d\n", op.nombre, mejor, mejorCli, mejor / mejorCli, cuenta);
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    // ru_maxrss is in kilobytes where this runs as on Linux, so dividing by 1024 gives MB.
    std::printf("\npeak memory: %.1f MB\n", uso.ru_maxrss / 1024.0);
    return 0;
}
