// Screenshots of the import windows for the manual, on generated sources in a throwaway folder.
//   capturas_importacion <output folder>
// The 3.x window reads a stand-in source in SQLite (the same interface the Access reader has).
#include "KemConv.h"
#include "KemConv04.h"

#include "VentanasPrueba.h"

#include <cstdio>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

using namespace kem;

namespace {

QByteArray registro(int L, const QVector<QPair<int, QByteArray>>& campos)
{
    QByteArray r(L - 2, ' ');
    for (const auto& [pos, texto] : campos)
        r.replace(pos - 1, texto.size(), texto);
    return r + "\r\n";
}

bool guarda(QWidget& w, const QString& archivo)
{
    if (!w.grab().save(archivo))
        return false;
    std::printf("%s\n", qPrintable(archivo));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "capturas_importacion <output folder>\n");
        return 2;
    }
    const QString salida = QString::fromLocal8Bit(argv[1]) + u'/';
    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    if (!AbreProgramaPrueba(carpeta, g, db))
        return 1;
    g.NivelAcceso = QStringLiteral("W");
    QTemporaryDir origen;

    // A 3.x source: types, instruments and studies, no calibrations nor stability studies.
    {
        QSqlDatabase f = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuente"));
        f.setDatabaseName(origen.path() + QStringLiteral("/fuente.db"));
        f.open();
        QSqlQuery q(f);
        q.exec(QStringLiteral("CREATE TABLE TIPO (tipo TEXT, DESCR TEXT)"));
        q.exec(
            QStringLiteral("INSERT INTO TIPO VALUES ('MIC', 'Micrómetro'), ('VER', 'Calibrador vernier')"));
        q.exec(QStringLiteral(
            "CREATE TABLE INST (INSTClave TEXT, INSTDESCR TEXT, INSTRCALD TEXT, INSTCLASI TEXT)"));
        q.exec(QStringLiteral(
            "CREATE TABLE ESTU (ESTUNumer TEXT, ESTUINSTR TEXT, ESTUNOPER REAL, ESTUNMUES REAL, "
            "ESTUNINTE REAL, ESTUA101 REAL)"));
        f.transaction();
        for (int i = 1; i <= 4000; ++i) {
            q.prepare(QStringLiteral("INSERT INTO INST VALUES (?, ?, ?, ?)"));
            q.addBindValue(QStringLiteral("MIC-%1").arg(i, 4, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("Micrómetro exterior 0-25 mm"));
            q.addBindValue(i == 17 ? QStringLiteral("un año") : QStringLiteral("365"));
            q.addBindValue(QStringLiteral("MIC"));
            q.exec();
            q.prepare(QStringLiteral("INSERT INTO ESTU VALUES (?, ?, 1, 1, 1, 0.25)"));
            q.addBindValue(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("MIC-%1").arg(i, 4, 10, QLatin1Char('0')));
            q.exec();
        }
        f.commit();
    }
    QFile(origen.path() + QStringLiteral("/KEM.MDB")).open(QIODevice::WriteOnly);
    KemConv04::PonAbridorFuente([](const QString&) {
        return FuenteSql(QSqlDatabase::database(QStringLiteral("fuente")), QStringLiteral("KEM.MDB"));
    });
    bool ok = true;
    {
        KemConv04 w(g);
        w.show();
        w.optVer[1]->click();
        w.TxtRuta->setText(origen.path());
        bool tomada = false;
        QTimer mira;
        QObject::connect(&mira, &QTimer::timeout, [&] {
            if (!tomada && w.LblClave->text() == QStringLiteral("01500")) {
                tomada = true;
                ok = ok && guarda(w, salida + QStringLiteral("importacion-04-curso.png"));
            }
        });
        mira.start(0);
        w.CmdConv_Click();
        mira.stop();
        ok = ok && tomada && guarda(w, salida + QStringLiteral("importacion-04-fin.png"));
    }
    KemConv04::PonAbridorFuente({});

    // Version 2.x: an instruments file with a record not in use and a bad date.
    {
        QByteArray inst = registro(324, {{1, "     5"}});
        inst += registro(324, {{1, "A"},
                               {2, "VER-0007"},
                               {17, "Calibrador vernier 150 mm"},
                               {157, "   365"},
                               {163, "180131"},
                               {169, "190131"},
                               {263, "VER"}});
        inst += registro(324, {{1, "B"}, {2, "VER-0008"}, {17, "Dado de baja"}});
        inst += registro(
            324, {{1, "A"}, {2, "MIC-0021"}, {17, "Micr\xf3metro exterior 0-25 mm"}, {163, "180231"}});
        inst += registro(324, {{1, "A"}, {2, "IND-0003"}, {17, "Indicador de car\xe1tula"}, {163, "170615"}});
        QFile f(origen.path() + QStringLiteral("/INST.DAT"));
        f.open(QIODevice::WriteOnly);
        f.write(inst);
        f.close();
        KemConv w(g);
        w.show();
        w.TxtRuta->setText(origen.path());
        w.CmdInst_Click();
        ok = ok && guarda(w, salida + QStringLiteral("importacion-v2.png"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fuente"));
    CierraProgramaPrueba(carpeta, g, db);
    return ok ? 0 : 1;
}
