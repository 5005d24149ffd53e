// Import of older databases: the column maps, the Access reader, the copy through a source
// database on both engines, and the fixed-width files of version 2.x.
#include "ArchivosV2.h"
#include "Esquema.h"
#include "FuenteAccess.h"
#include "Importacion.h"
#include "Recordset.h"

#include "BasePrueba.h"
#include "ImprimeQt.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

// Failure messages name the table, column or file.
inline std::ostream& operator<<(std::ostream& os, const QString& s)
{
    // Converts through toStdString, so the accented table and column names in failure messages
    // print as UTF-8 text.
    return os << s.toStdString();
}

using namespace kem;

namespace {

// The macro gives the sample folder. The slash appended here lets each test join a bare file name,
// as in kMuestras + "testodbc.mdb".
const QString kMuestras = QStringLiteral(KEM_PRUEBA_MUESTRAS "/");

// Linear search by exact, case-sensitive table name. The pointer points into mapas, so it is valid
// only while that vector lives; nullptr means the version has no map for the table.
const MapaTabla* mapaDe(const QVector<MapaTabla>& mapas, const QString& tabla)
{
    for (const MapaTabla& m : mapas)
        if (m.tabla == tabla)
            return &m;
    return nullptr;
}

// Unlike mapaDe, the source column name compares case-insensitively, so "CaliPROCE" finds a column
// however the map spells it. nullptr means the map does not copy that column.
const MapaColumna* columnaDe(const MapaTabla& m, const QString& origen)
{
    for (const MapaColumna& c : m.columnas)
        if (c.origen.compare(origen, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// ---------------------------------------------------------------- maps

TEST(MapasImportacion, CadaDestinoExisteEnElEsquema)
{
    // For each version, every destination must be a real schema column named once per map,
    // whatever its case. Each counter in a column's requisitos must also be a column of the target
    // table, since the copy checks a row's counts against those minimums.
    for (VersionOrigen v : {VersionOrigen::V3x, VersionOrigen::V2004, VersionOrigen::Windows2018}) {
        for (const MapaTabla& m : MapasImportacion(v)) {
            const TablaEsquema* t = TablaKem(m.tabla);
            ASSERT_TRUE(t) << m.tabla;
            // Keys compare upper-cased, so a map may spell its key differently from the schema.
            EXPECT_EQ(m.clave.toUpper(), t->clave.toUpper()) << m.tabla;
            QSet<QString> destinos;
            for (const MapaColumna& c : m.columnas) {
                EXPECT_TRUE(t->columna(c.destino)) << m.tabla << " " << c.destino;
                // destinos holds upper-cased names, so "CaliR0101" and "CALIR0101" would count as
                // the same column named twice.
                EXPECT_FALSE(destinos.contains(c.destino.toUpper())) << "twice: " << c.destino;
                destinos.insert(c.destino.toUpper());
                for (const auto& [contador, minimo] : c.requisitos)
                    EXPECT_TRUE(t->columna(contador)) << contador;
            }
        }
    }
}

TEST(MapasImportacion, TablasYColumnasPorVersion)
{
    const auto v3 = MapasImportacion(VersionOrigen::V3x);
    const auto v4 = MapasImportacion(VersionOrigen::V2004);
    QStringList orden;
    for (const MapaTabla& m : v3)
        orden.append(m.tabla);
    // This is the order of r.tablas in the copy test below, where TIPO is reported first and STAB
    // last.
    EXPECT_EQ(orden, QStringList({"TIPO", "INST", "ESTU", "CALI", "STAB"}));

    // Columns that only the 2004 edition has.
    for (const char* c : {"INSTRESOL", "INSTDOCU3"}) {
        EXPECT_FALSE(columnaDe(*mapaDe(v3, "INST"), c)) << c;
        EXPECT_TRUE(columnaDe(*mapaDe(v4, "INST"), c)) << c;
    }
    EXPECT_FALSE(columnaDe(*mapaDe(v3, "CALI"), "CaliPROCE"));
    EXPECT_TRUE(columnaDe(*mapaDe(v4, "CALI"), "CaliPROCE"));

    // Readings: the old calibration layout moves to the new names, within the counts of the row.
    struct Caso
    {
        const char* tabla;
        const char* origen;
        const char* destino;
        // Pairs of counter column and minimum value. A reading is copied only when each named
        // counter in the source row reaches its minimum.
        QVector<QPair<QString, int>> requisitos;
    };
    // The old names carry the reading letter as a suffix. CALIR01B is the second reading of point
    // 1 and becomes CaliR0102; CALIR10C is the third of point 10 and needs CALINMUES of at least
    // 10. ESTUB210 is appraiser B, trial 2, part 10, so it needs 2 appraisers, 2 trials and 10
    // parts, and ESTUE101 needs 5 appraisers. ESTUACB2 has an empty list, so no count limits it.
    const Caso casos[] = {
        {"CALI", "CALIR01", "CaliR0101", {{"CALINMUES", 1}}},
        {"CALI", "CALIR01B", "CaliR0102", {{"CALINMUES", 1}}},
        {"CALI", "CALIR10C", "CaliR1003", {{"CALINMUES", 10}}},
        {"CALI", "CALIP07", "CaliP07", {{"CALINMUES", 7}}},
        {"ESTU", "ESTUB210", "ESTUB210", {{"ESTUNOPER", 2}, {"ESTUNINTE", 2}, {"ESTUNMUES", 10}}},
        {"ESTU", "ESTUE101", "ESTUE101", {{"ESTUNOPER", 5}, {"ESTUNINTE", 1}, {"ESTUNMUES", 1}}},
        {"STAB", "STABFEC25", "STABFEC25", {{"STABNMUES", 25}}},
        {"STAB", "STAB253", "STAB253", {{"STABNMUES", 25}, {"STABNINTE", 3}}},
        {"ESTU", "ESTUACB2", "ESTUACB2", {}},
    };
    for (const Caso& c : casos) {
        const MapaColumna* m = columnaDe(*mapaDe(v3, c.tabla), c.origen);
        ASSERT_TRUE(m) << c.origen;
        EXPECT_EQ(m->destino, c.destino);
        EXPECT_EQ(m->requisitos, c.requisitos) << c.origen;
    }
    // No reading outside the schema: appraiser D has a single trial.
    EXPECT_FALSE(columnaDe(*mapaDe(v3, "ESTU"), "ESTUD201"));
}

TEST(MapasImportacion, EdicionWindowsCopiaTodoElEsquema)
{
    // The tables of the first schema version: those the Windows edition has.
    const auto mapas = MapasImportacion(VersionOrigen::Windows2018);
    // The Windows edition gets one map for each schema table of version 1 and none for later
    // tables.
    ASSERT_EQ(mapas.size(), std::count_if(EsquemaKem().begin(), EsquemaKem().end(),
                                          [](const TablaEsquema& t) { return t.version == 1; }));
    for (const TablaEsquema& t : EsquemaKem()) {
        if (t.version != 1)
            continue;
        const MapaTabla* m = mapaDe(mapas, t.nombre);
        ASSERT_TRUE(m) << t.nombre;
        // The key travels in the map's clave field, not in columnas, which is why one is added
        // before comparing.
        EXPECT_EQ(m->columnas.size() + 1, t.columnas.size()) << t.nombre; // plus the key
    }
}

// ---------------------------------------------------------------- Access files

TEST(FuenteAccess, LeeTablasYValoresDeJet4YJet3)
{
    // A Jet 4 sample. Nombre reports the bare file name without its folder.
    auto jet4 = AbreFuenteAccess(kMuestras + "DateTestDatabase.mdb");
    EXPECT_EQ(jet4->Nombre(), "DateTestDatabase.mdb");
    // An absent table yields nullptr rather than throwing, and the table name matches in any case.
    EXPECT_EQ(jet4->AbreTabla("INST"), nullptr);
    auto t = jet4->AbreTabla("datetest"); // any case
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Columnas(),
              QStringList({"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol", "ShortTextCol"}));
    ASSERT_TRUE(t->Siguiente());
    // The counter column arrives as a double, 1.0, not as an integer.
    EXPECT_EQ(t->Valor(0), QVariant(1.0));
    // Only the date part of the date-time column is checked.
    EXPECT_EQ(t->Valor(1).toDateTime().date(), QDate(2021, 12, 2));
    EXPECT_EQ(t->Valor(4), QVariant(QStringLiteral("Hello")));
    EXPECT_EQ(t->Valor(5), QVariant(QStringLiteral("Hello")));
    // Siguiente has already moved to row one, so the loop counts the rest: six rows in all.
    int filas = 1;
    while (t->Siguiente())
        ++filas;
    EXPECT_EQ(filas, 6);

    // A Jet 3 sample, read through the same entry point. Its FPDEV table has eight rows.
    auto jet3 = AbreFuenteAccess(kMuestras + "testodbc.mdb");
    auto fp = jet3->AbreTabla("FPDEV");
    ASSERT_TRUE(fp);
    EXPECT_EQ(fp->Columnas(), QStringList({"id", "UserName", "InstEmail"}));
    ASSERT_TRUE(fp->Siguiente());
    EXPECT_EQ(fp->Valor(0), QVariant(1.0));
    EXPECT_EQ(fp->Valor(1), QVariant(QStringLiteral("Michael Van Canneyt")));
    filas = 1;
    while (fp->Siguiente())
        ++filas;
    EXPECT_EQ(filas, 8);
}

TEST(FuenteAccess, ArchivosQueNoSeLeenSeNombranSinEscribirNada)
{
    QTemporaryDir dir;
    QFile original(kMuestras + "DateTestDatabase.mdb");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray completo = original.readAll();
    struct Caso
    {
        const char* nombre;
        QByteArray contenido;
    };
    // Four .MDB files that cannot be read: an empty one, text repeating a Jet-like phrase, the
    // first 3000 bytes of a real file, and its first twenty 4096-byte pages. Each must end in
    // ErrorDatos with kErrFormatoNoReconocido, and the description must name the file.
    const Caso casos[] = {
        {"VACIO.MDB", {}},
        {"TEXTO.MDB", QByteArray("Standard Jet DB, or so it says\r\n").repeated(300)},
        {"CORTO.MDB", completo.left(3000)},
        {"CORTADO.MDB", completo.left(20 * 4096)}, // the table's data pages are missing
    };
    for (const Caso& c : casos) {
        const QString ruta = dir.path() + "/" + c.nombre;
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenido);
        f.close();
        long numero = 0;
        QString descripcion;
        // The error may come when opening the file, when opening the table or while reading rows,
        // so the loop drains every row to reach a failure in the data pages.
        try {
            auto fuente = AbreFuenteAccess(ruta);
            auto t = fuente->AbreTabla("DateTest");
            while (t && t->Siguiente()) {
            }
            // A lost table counts as a failure too, but its number is -1, so the expectation on
            // kErrFormatoNoReconocido below fails for it.
            if (!t)
                throw ErrorDatos(-1, "table lost");
        } catch (const ErrorDatos& e) {
            numero = e.numero();
            descripcion = e.descripcion();
        }
        EXPECT_EQ(numero, kErrFormatoNoReconocido) << c.nombre << " " << descripcion;
        EXPECT_TRUE(descripcion.contains(c.nombre)) << descripcion;
    }
    // A file that does not exist also throws ErrorDatos; its number is not checked.
    EXPECT_THROW(AbreFuenteAccess(dir.path() + "/NOESTA.MDB"), ErrorDatos);
}

// ---------------------------------------------------------------- copy through a source database

// A source database of an earlier edition, built in SQLite with the given statements.
class FuentePrueba
{
public:
    explicit FuentePrueba(const QStringList& sentencias)
    {
        // The connection name comes from the object's address, so two live instances, such as the
        // second source in the copy test, get separate connections.
        nombre_ = QStringLiteral("fuente_%1").arg(quintptr(this));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", nombre_);
            // The database file lives in dir_, which is destroyed after the destructor body, so
            // the file outlasts the source that reads it.
            db.setDatabaseName(dir_.path() + "/KEM.db");
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            for (const QString& s : sentencias)
                EXPECT_TRUE(q.exec(s)) << s << " " << q.lastError().text();
        }
        // The source reports its name as KEM.MDB. The damaged-source test expects the import's
        // error text to contain that name.
        fuente_ = FuenteSql(QSqlDatabase::database(nombre_), "KEM.MDB");
    }
    ~FuentePrueba()
    {
        // The source is released before the connection is removed, so none of its queries still
        // holds the connection.
        fuente_.reset();
        QSqlDatabase::removeDatabase(nombre_);
    }
    // The reference is valid only while this object lives.
    FuenteImportacion& fuente() { return *fuente_; }

private:
    QTemporaryDir dir_;
    QString nombre_;
    std::unique_ptr<FuenteImportacion> fuente_;
};

// A source whose tables all fail to read after the first: a damaged file.
class FuenteDanada : public FuenteImportacion
{
public:
    // Holds a reference, not ownership, so the wrapped source must outlive this one.
    explicit FuenteDanada(FuenteImportacion& buena) : buena_(buena) {}
    QString Nombre() const override { return "KEM.MDB"; }
    std::unique_ptr<LectorTabla> AbreTabla(const QString& tabla) override
    {
        // Only INST throws, with the unreadable-format number. TIPO, mapped first, still opens
        // through the good source, as do the tables after INST.
        if (tabla == "INST")
            throw ErrorDatos(kErrFormatoNoReconocido, "damaged");
        return buena_.AbreTabla(tabla);
    }

private:
    FuenteImportacion& buena_;
};

// A 3.x database without a stability table; keys in mixed order.
const QStringList kFuente3x{
    "CREATE TABLE TIPO (tipo TEXT, DESCR TEXT, ATR01 TEXT, FUE01 TEXT, OTRA TEXT)",
    "INSERT INTO TIPO VALUES ('MIC', 'Micrómetro', 'Topes', 'Temperatura', 'x')",
    "INSERT INTO TIPO VALUES ('CAL', 'Calibrador', NULL, NULL, 'y')",
    "INSERT INTO TIPO VALUES ('', 'sin clave', NULL, NULL, NULL)",
    "CREATE TABLE INST (INSTClave TEXT, INSTDESCR TEXT, INSTRCALD TEXT, INSTULCAL DATETIME, "
    "INSTCLASI TEXT, INSTPUERT REAL)",
    "INSERT INTO INST VALUES ('I-2', 'Calibrador de 150 mm', '180', '2018-01-31', 'CAL', 2)",
    "INSERT INTO INST VALUES ('I-1', 'Micrómetro 0-25 mm con una descripción de más de cuarenta letras', "
    "'doce', NULL, 'MIC', 1)",
    "CREATE TABLE ESTU (ESTUNumer TEXT, ESTUFECHA DATETIME, ESTUINSTR TEXT, ESTUMETOD TEXT, ESTUNOPER REAL, "
    "ESTUNMUES REAL, ESTUNINTE REAL, ESTUA101 REAL, ESTUA102 REAL, ESTUA201 REAL, ESTUB101 REAL, "
    "ESTUACA1 TEXT)",
    "INSERT INTO ESTU VALUES ('E-1', '2004-03-05', 'I-1', 'L', 1, 1, 1, 1.5, 9, 9, 9, NULL)",
    "INSERT INTO ESTU VALUES ('E-2', '2004-03-06', 'I-1', 'AC', NULL, 20, NULL, NULL, NULL, NULL, NULL, "
    "'AARA')",
    "CREATE TABLE CALI (CALINumer TEXT, CALIINSTR TEXT, CALINMUES REAL, CALIP01 REAL, CALIR01 REAL, "
    "CALIR01B REAL, CALIR01C REAL, CALIP02 REAL, CALIR02 REAL, CALIA01 TEXT)",
    "INSERT INTO CALI VALUES ('C-1', 'I-2', 1, 10, 10.01, 1e300, 9e999, 20, 20.5, 'A')",
};

class CopiaBase : public ::testing::TestWithParam<Motor>
{
protected:
    // gtest builds a new fixture for each test, so each test has its own BasePrueba on the engine
    // given by the parameter. SetUp passes it to KEM_BASE_O_SALTA before the body runs.
    void SetUp() override { KEM_BASE_O_SALTA(base); }
    BasePrueba base{GetParam()};

    int cuenta(const QString& tabla)
    {
        QSqlQuery q(base.db());
        // COUNT(*) gives a single row, so next() moves onto it and value(0) is the count.
        EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM " + tabla));
        q.next();
        return q.value(0).toInt();
    }
    Recordset registro(const QString& tabla, const QString& clave)
    {
        Recordset rs(base.db(), tabla);
        // Filters on the table's schema key and expects exactly one row. The recordset is returned
        // so the caller can read its fields.
        rs.Abre(Filtro::Clave(TablaKem(tabla)->clave, clave));
        EXPECT_EQ(rs.Cuenta(), 1) << tabla << " " << clave;
        return rs;
    }
};

TEST_P(CopiaBase, Version3SinEstabilidadCopiaLasOtrasCuatro)
{
    // The target already has I-2: it is kept, not overwritten.
    {
        // Row I-2 is written before the import, so the import finds that key already present.
        Recordset rs(base.db(), "INST");
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon("INSTCLAVE", "I-2");
        rs.Pon("INSTDESCR", "ya estaba");
        rs.Actualiza();
    }
    FuentePrueba f(kFuente3x);
    QStringList claves;
    int ultimoTotal = 0;
    // Keys reported while leyendo is set are skipped, so only the writing order is recorded.
    // Returning true lets the import go on.
    const ResumenImportacion r = ImportaBase(base.db(), f.fuente(), MapasImportacion(VersionOrigen::V3x),
                                             [&](const AvanceImportacion& a) {
                                                 if (!a.leyendo)
                                                     claves.append(a.clave);
                                                 ultimoTotal = a.total;
                                                 return true;
                                             });
    EXPECT_FALSE(r.detenida) << r.error;
    // Keys come out sorted within each table, not in insert order: I-2 was inserted before I-1.
    // The empty TIPO key is still reported, though it is counted under sinClave and not added.
    EXPECT_EQ(claves, QStringList({"", "CAL", "MIC", "I-1", "I-2", "E-1", "E-2", "C-1"})); // key order
    // The total is the rows read across the four tables found: 3 + 2 + 2 + 1 = 8.
    EXPECT_EQ(ultimoTotal, 8);

    ASSERT_EQ(r.tablas.size(), 5);
    struct Fila
    {
        const char* tabla;
        bool encontrada;
        int leidas, agregadas, existentes, sinClave;
    };
    // TIPO reads three rows, leaves out the empty key and adds two. INST finds I-2 already there
    // and adds only I-1. STAB is absent from the source, so it is reported with encontrada false
    // and zeros.
    const Fila esperado[] = {{"TIPO", true, 3, 2, 0, 1},
                             {"INST", true, 2, 1, 1, 0},
                             {"ESTU", true, 2, 2, 0, 0},
                             {"CALI", true, 1, 1, 0, 0},
                             {"STAB", false, 0, 0, 0, 0}};
    for (int i = 0; i < 5; ++i) {
        const ResumenTabla& t = r.tablas[i];
        EXPECT_EQ(t.tabla, esperado[i].tabla);
        EXPECT_EQ(t.encontrada, esperado[i].encontrada) << t.tabla;
        EXPECT_EQ(t.leidas, esperado[i].leidas) << t.tabla;
        EXPECT_EQ(t.agregadas, esperado[i].agregadas) << t.tabla;
        EXPECT_EQ(t.existentes, esperado[i].existentes) << t.tabla;
        EXPECT_EQ(t.sinClave, esperado[i].sinClave) << t.tabla;
    }
    // 'doce' is not a number and the description is longer than the column; 1e300 and an infinity
    // are numbers no column holds: all told, the records added.
    ASSERT_EQ(r.avisos.size(), 4);
    EXPECT_EQ(r.avisos[0].tipo, AvisoImportacion::TextoRecortado);
    EXPECT_EQ(r.avisos[0].clave, "I-1");
    // ancho is the column width the text was cut to, 40 here.
    EXPECT_EQ(r.avisos[0].ancho, 40);
    EXPECT_EQ(r.avisos[1].tipo, AvisoImportacion::TipoNoConvertible);
    EXPECT_EQ(r.avisos[1].columna, "INSTRCALD");
    EXPECT_EQ(r.avisos[1].valor, "doce");
    for (int i : {2, 3}) {
        EXPECT_EQ(r.avisos[i].tipo, AvisoImportacion::TipoNoConvertible);
        EXPECT_EQ(r.avisos[i].clave, "C-1");
    }
    // CALIR01B held 1e300 and CALIR01C the overflowing 9e999. They map to CaliR0102 and CaliR0103
    // and are left empty, while CaliR0101 keeps 10.01.
    EXPECT_EQ(r.avisos[2].columna.toUpper(), "CALIR0102");
    EXPECT_EQ(r.avisos[3].columna.toUpper(), "CALIR0103");

    EXPECT_EQ(registro("TIPO", "MIC").Texto("ATR01"), "Topes");
    Recordset i1 = registro("INST", "I-1");
    EXPECT_EQ(i1.Texto("INSTDESCR"), "Micrómetro 0-25 mm con una descripción d"); // 40 characters
    // 'doce' could not become a number, so only this column stays empty and the rest of I-1 is
    // imported.
    EXPECT_EQ(i1.Texto("INSTRCALD"), "");
    EXPECT_EQ(i1.Texto("INSTCLASI"), "MIC");
    // The existing I-2 keeps its description; the summary counts it under existentes.
    EXPECT_EQ(registro("INST", "I-2").Texto("INSTDESCR"), "ya estaba");

    Recordset e1 = registro("ESTU", "E-1");
    EXPECT_EQ(e1.Valor("ESTUFECHA").toDate(), QDate(2004, 3, 5));
    EXPECT_DOUBLE_EQ(e1.Valor("ESTUA101").toDouble(), 1.5);
    // Beyond one part, one trial, one appraiser: not copied.
    EXPECT_EQ(e1.Texto("ESTUA102"), "");
    EXPECT_EQ(e1.Texto("ESTUA201"), "");
    EXPECT_EQ(e1.Texto("ESTUB101"), "");
    // E-2's null counts do not stop its ESTUACA1 text from arriving.
    EXPECT_EQ(registro("ESTU", "E-2").Texto("ESTUACA1"), "AARA");

    Recordset c1 = registro("CALI", "C-1");
    EXPECT_DOUBLE_EQ(c1.Valor("CaliR0101").toDouble(), 10.01);
    EXPECT_EQ(c1.Texto("CaliR0102"), "");
    EXPECT_EQ(c1.Texto("CaliR0103"), "");
    EXPECT_DOUBLE_EQ(c1.Valor("CaliP01").toDouble(), 10);
    // CaliP02 needs CALINMUES of at least 2, and C-1 has 1.
    EXPECT_EQ(c1.Texto("CaliP02"), ""); // one point only
    EXPECT_EQ(c1.Texto("CaliA01"), "A");
    EXPECT_EQ(cuenta("STAB"), 0);

    // A second run adds nothing: every key is there.
    FuentePrueba otra(kFuente3x);
    // A fresh source on the same statements. Every key now exists in the target, so agregadas
    // stays 0 for each table and INST still has its two rows.
    const ResumenImportacion r2 = ImportaBase(base.db(), otra.fuente(), MapasImportacion(VersionOrigen::V3x));
    for (const ResumenTabla& t : r2.tablas)
        EXPECT_EQ(t.agregadas, 0) << t.tabla;
    EXPECT_EQ(cuenta("INST"), 2);
}

TEST_P(CopiaBase, FuenteDanadaOCanceladaNoDejaNadaAMedias)
{
    FuentePrueba f(kFuente3x);
    // Wraps the good source, so only INST fails.
    FuenteDanada danada(f.fuente());
    const ResumenImportacion r = ImportaBase(base.db(), danada, MapasImportacion(VersionOrigen::V3x));
    EXPECT_TRUE(r.detenida);
    EXPECT_EQ(r.tablaDetenida, "INST");
    EXPECT_TRUE(r.error.contains("KEM.MDB")) << r.error;
    // TIPO stays empty although it opened fine: the import reads the tables before writing any of
    // them, so a failure on INST leaves the target untouched.
    EXPECT_EQ(cuenta("TIPO"), 0); // read before anything is written

    // An Access file with none of the tables.
    auto ajena = AbreFuenteAccess(kMuestras + "DateTestDatabase.mdb");
    // The DateTest sample has none of the mapped tables. The import stops with the
    // unreadable-format number and an error that begins with the file name.
    const ResumenImportacion n = ImportaBase(base.db(), *ajena, MapasImportacion(VersionOrigen::V3x));
    EXPECT_TRUE(n.detenida);
    EXPECT_EQ(n.numeroError, kErrFormatoNoReconocido);
    EXPECT_TRUE(n.error.startsWith("DateTestDatabase.mdb")) << n.error;

    // Cancelled in the middle of the studies: types and instruments stay, no study does.
    const ResumenImportacion c = ImportaBase(base.db(), f.fuente(), MapasImportacion(VersionOrigen::V3x),
                                             [](const AvanceImportacion& a) { return a.clave != "E-2"; });
    EXPECT_TRUE(c.cancelada);
    EXPECT_EQ(c.tablaDetenida, "ESTU");
    EXPECT_EQ(cuenta("TIPO"), 2);
    EXPECT_EQ(cuenta("INST"), 2);
    EXPECT_EQ(cuenta("ESTU"), 0);
    EXPECT_EQ(cuenta("CALI"), 0);
}

TEST_P(CopiaBase, EdicionWindowsLlegaCompleta)
{
    // A database of the current schema as source: every column of every table arrives.
    BasePrueba origen(Motor::SQLite);
    // The source is a SQLite database created with the current schema.
    ASSERT_TRUE(origen.Crea());
    {
        Recordset rs(origen.db(), "BIAS");
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon("BiasNUMER", "B-1");
        rs.Pon("BiasFECHA", QDate(2019, 5, 6));
        rs.Pon("Bias255", 0.125);
        rs.Actualiza();
        Recordset cone(origen.db(), "CONE");
        cone.Abre();
        cone.AgregaNuevo();
        cone.Pon("CLAVE", "MITUTOYO");
        cone.Pon("TERMI", 13);
        cone.Actualiza();
        Recordset inst(origen.db(), "INST");
        inst.Abre();
        inst.AgregaNuevo();
        inst.Pon("INSTCLAVE", "I-9");
        inst.Pon("INSTDOCU3", "/docs/manual.pdf");
        inst.Actualiza();
    }
    // With the Windows map, a date, a double, CONE's TERMI and INSTDOCU3 each come through
    // unchanged, and no warning is raised.
    auto fuente = FuenteSql(origen.db(), "KEM2018.MDB");
    const ResumenImportacion r =
        ImportaBase(base.db(), *fuente, MapasImportacion(VersionOrigen::Windows2018));
    EXPECT_FALSE(r.detenida) << r.error;
    EXPECT_TRUE(r.avisos.isEmpty());
    Recordset b = registro("BIAS", "B-1");
    EXPECT_EQ(b.Valor("BiasFECHA").toDate(), QDate(2019, 5, 6));
    EXPECT_DOUBLE_EQ(b.Valor("Bias255").toDouble(), 0.125);
    EXPECT_DOUBLE_EQ(registro("CONE", "MITUTOYO").Valor("TERMI").toDouble(), 13);
    EXPECT_EQ(registro("INST", "I-9").Texto("INSTDOCU3"), "/docs/manual.pdf");
}

// The same suite runs on SQLite and PostgreSQL. The lambda gives each run a readable name.
INSTANTIATE_TEST_SUITE_P(Motores, CopiaBase, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return i.param == Motor::SQLite ? "SQLite" : "PostgreSQL"; });

// ---------------------------------------------------------------- version 2.x files

// A record of length L: the fields at their 1-based positions, blanks elsewhere, CR LF at the end.
QByteArray registro(int L, const QVector<QPair<int, QByteArray>>& campos)
{
    // The record is L-2 blanks plus CR LF, so L counts the line end. Fields overwrite in place
    // from pos-1 and must lie within the first L-2 bytes to keep the length L. For example,
    // registro(324, {{2, "I-1"}}) puts I-1 in bytes 1 to 3 of 322 blanks.
    QByteArray r(L - 2, ' ');
    for (const auto& [pos, texto] : campos)
        r.replace(pos - 1, texto.size(), texto);
    return r + "\r\n";
}

QByteArray archivo(int L, const QByteArray& cuenta, const QVector<QByteArray>& registros)
{
    // The first record holds only the count in six places, and the count includes this header, so
    // "     5" announces four data records.
    QByteArray a = registro(L, {{1, cuenta}});
    for (const QByteArray& r : registros)
        a += r;
    return a;
}

QByteArray instrumento(const QByteArray& marca, const QByteArray& clave, const QByteArray& ultCal,
                       const QByteArray& dias = "   365")
{
    // Instrument layout positions: 1 is the in-use mark, 2 the key, 17 the description, 157 the
    // six-place calibration days and 163 the last calibration as YYMMDD.
    return registro(324, {{1, marca},
                          {2, clave},
                          {17, "Micr\xf3metro"},
                          {157, dias},
                          {163, ultCal},
                          {169, "190131"},
                          {193, "Aceptado"},
                          {263, "MIC"}});
}

const QVariant* campo(const RegistroV2& r, const char* columna)
{
    // Exact-case search in the record's column and value pairs. nullptr means the reader produced
    // no value for that column at all, which differs from a null QVariant for a blank field.
    for (const auto& [c, v] : r.campos)
        if (c == QLatin1String(columna))
            return &v;
    return nullptr;
}

TEST(ArchivosV2, DisenosDentroDelRegistroYDelEsquema)
{
    for (ArchivoV2 a : {ArchivoV2::Inst, ArchivoV2::Estu, ArchivoV2::Cali, ArchivoV2::Perfiles}) {
        // Each layout must put the key first, keep its fields inside the record before CR LF, let
        // no two fields share a byte, keep text no wider than its column, and name only real
        // columns in its constants.
        const DisenoV2& d = DisenoArchivoV2(a);
        const TablaEsquema* t = TablaKem(d.tabla);
        ASSERT_TRUE(t) << d.tabla;
        EXPECT_EQ(d.campos.first().destino, d.clave);
        // Indexed by 1-based position, hence longitud + 1 slots; slot 0 is never used.
        QVector<bool> ocupado(d.longitud + 1, false);
        ocupado[1] = true; // the in-use mark
        for (const CampoV2& c : d.campos) {
            const ColumnaEsquema* col = t->columna(c.destino);
            ASSERT_TRUE(col) << c.destino;
            // A field starting at posicion p with largo n ends at p+n-1, which must stay before
            // the two line-end bytes.
            EXPECT_LE(c.posicion + c.largo - 1, d.longitud - 2) << c.destino;
            if (col->tipo == TipoColumna::Texto) {
                EXPECT_LE(c.largo, col->ancho) << c.destino;
            }
            for (int p = c.posicion; p < c.posicion + c.largo; ++p) {
                EXPECT_FALSE(ocupado[p]) << c.destino << " overlaps at " << p;
                ocupado[p] = true;
            }
        }
        for (const auto& [columna, valor] : d.constantes)
            EXPECT_TRUE(t->columna(columna)) << columna;
    }
}

TEST(ArchivosV2, RegistrosEnUsoFechasYRegistrosCortos)
{
    // Four data records, then a fifth cut to 100 bytes and appended beyond the count's reach.
    const QByteArray datos =
        archivo(324, "     5",
                {instrumento("A", "I-1", "180131"), instrumento("B", "I-2", "180131"),
                 instrumento("A", "I-3", "180231"), instrumento("A", "I-4", "      ", "  x   ")}) +
        instrumento("A", "I-5", "180131").left(100);
    // Count 5 says four data records; the fifth, cut short, is beyond it. Say 6 to read it.
    LecturaV2 l = LeeArchivoV2(datos, DisenoArchivoV2(ArchivoV2::Inst));
    // cuenta 4 is the header count 5 minus the header. Only I-1 survives: I-2 has mark B and is
    // counted in sinUso, I-3's date 180231 names a day February lacks, and I-4's days field "  x
    // " is no number.
    EXPECT_FALSE(l.longitudErronea);
    EXPECT_EQ(l.cuenta, 4);
    EXPECT_EQ(l.sinUso, 1);
    ASSERT_EQ(l.registros.size(), 1);
    const RegistroV2& r = l.registros[0];
    EXPECT_EQ(r.numero, 1);
    EXPECT_EQ(r.clave, "I-1");
    // Dates are YYMMDD: 180131 reads as 31 January 2018.
    EXPECT_EQ(campo(r, "INSTULCAL")->toDate(), QDate(2018, 1, 31));
    EXPECT_EQ(campo(r, "INSTPRCAL")->toDate(), QDate(2019, 1, 31));
    EXPECT_EQ(campo(r, "INSTDESCR")->toString(), QString::fromUtf8("Micrómetro"));
    EXPECT_DOUBLE_EQ(campo(r, "INSTRCALD")->toDouble(), 365);
    // INSTPUERT and INSTCONEX have values although the instrument record holds no text for them.
    EXPECT_EQ(campo(r, "INSTPUERT")->toDouble(), 1);
    EXPECT_TRUE(campo(r, "INSTCONEX"));
    ASSERT_EQ(l.fallos.size(), 2);
    // registro numbers data records from 1 in file order, counting the unused one, so I-3 is 3 and
    // I-4 is 4. posicion is the field's 1-based start.
    EXPECT_EQ(l.fallos[0].registro, 3);
    EXPECT_EQ(l.fallos[0].tipo, FalloV2::Fecha);
    EXPECT_EQ(l.fallos[0].posicion, 163);
    EXPECT_EQ(l.fallos[0].texto, "180231");
    EXPECT_EQ(l.fallos[1].registro, 4);
    EXPECT_EQ(l.fallos[1].tipo, FalloV2::Numero);
    EXPECT_EQ(l.fallos[1].posicion, 157);

    QByteArray mas = datos;
    // Raising the count to 6 takes in the truncated record, which becomes an Incompleto failure
    // numbered 5.
    mas.replace(0, 6, "     6");
    l = LeeArchivoV2(mas, DisenoArchivoV2(ArchivoV2::Inst));
    EXPECT_EQ(l.cuenta, 5);
    ASSERT_EQ(l.fallos.size(), 3);
    EXPECT_EQ(l.fallos[2].registro, 5);
    EXPECT_EQ(l.fallos[2].tipo, FalloV2::Incompleto);
}

TEST(ArchivosV2, CuentasYLongitudesErroneas)
{
    const DisenoV2& d = DisenoArchivoV2(ArchivoV2::Inst);
    const QByteArray uno = instrumento("A", "I-1", "180131");
    struct Caso
    {
        const char* nombre;
        QByteArray datos;
        bool longitudErronea;
        int cuenta, registros;
        QVector<FalloV2::Tipo> fallos;
    };
    // A whole-file problem sets longitudErronea and reads nothing: an empty file, a 300-byte
    // record against the 324 layout, or LF in place of CR LF even at the right length. A bad count
    // is a Conteo failure, but the records present are still read. A count below the file reads
    // only what it announces, here none. A blank key drops the record as SinClave. A line end
    // inside a record makes it Incompleto, and the next record is still read.
    const Caso casos[] = {
        {"empty", {}, true, 0, 0, {}},
        {"wrong record length", archivo(300, "     2", {uno}), true, 0, 0, {}},
        {"LF line ends", QByteArray(archivo(324, "     2", {uno})).replace("\r\n", " \n"), true, 0, 0, {}},
        {"count not a number", archivo(324, "  dos ", {uno}), false, 1, 1, {FalloV2::Conteo}},
        {"count beyond the file", archivo(324, "    10", {uno}), false, 1, 1, {FalloV2::Conteo}},
        {"count below the file", archivo(324, "     1", {uno}), false, 0, 0, {}},
        {"no key",
         archivo(324, "     2", {instrumento("A", "   ", "180131")}),
         false,
         1,
         0,
         {FalloV2::SinClave}},
        {"line ends early",
         archivo(324, "     3", {QByteArray(uno).replace(200, 2, "\r\n"), uno}),
         false,
         2,
         1,
         {FalloV2::Incompleto}},
    };
    for (const Caso& c : casos) {
        const LecturaV2 l = LeeArchivoV2(c.datos, d);
        EXPECT_EQ(l.longitudErronea, c.longitudErronea) << c.nombre;
        EXPECT_EQ(l.cuenta, c.cuenta) << c.nombre;
        EXPECT_EQ(l.registros.size(), c.registros) << c.nombre;
        QVector<FalloV2::Tipo> tipos;
        for (const FalloV2& f : l.fallos)
            tipos.append(f.tipo);
        EXPECT_EQ(tipos, c.fallos) << c.nombre;
    }
}

TEST(ArchivosV2, LecturasDeEstudiosYCalibraciones)
{
    // Two appraisers, two trials, three parts: twelve readings from position 217 on.
    QVector<QPair<int, QByteArray>> campos{{1, "A"},      {2, "00042"},  {7, "991231"}, {13, "I-1"},
                                           {109, "0.05"}, {118, "5.15"}, {122, "L"},    {124, "2"},
                                           {125, " 3"},   {127, "2"},    {172, "12.5"}, {899, "bien"}};
    for (int n = 1; n <= 12; ++n)
        campos.append({210 + 7 * n, QByteArray::number(n * 0.5)});
    LecturaV2 l =
        LeeArchivoV2(archivo(1000, "     2", {registro(1000, campos)}), DisenoArchivoV2(ArchivoV2::Estu));
    ASSERT_EQ(l.registros.size(), 1) << (l.fallos.isEmpty() ? 0 : int(l.fallos[0].tipo));
    const RegistroV2& e = l.registros[0];
    EXPECT_EQ(e.clave, "00042");
    EXPECT_EQ(campo(e, "ESTUFECHA")->toDate(), QDate(1999, 12, 31));
    EXPECT_DOUBLE_EQ(campo(e, "ESTUA101")->toDouble(), 0.5); // n = 1
    EXPECT_DOUBLE_EQ(campo(e, "ESTUA103")->toDouble(), 1.5); // n = 3
    EXPECT_DOUBLE_EQ(campo(e, "ESTUA201")->toDouble(), 2.0); // n = 4: second trial
    EXPECT_DOUBLE_EQ(campo(e, "ESTUB101")->toDouble(), 3.5); // n = 7: second appraiser
    EXPECT_DOUBLE_EQ(campo(e, "ESTUB203")->toDouble(), 6.0); // n = 12
    // With three parts there is no fourth-part column.
    EXPECT_FALSE(campo(e, "ESTUA104"));
    EXPECT_DOUBLE_EQ(campo(e, "ESTUDECIM")->toDouble(), 6);
    EXPECT_EQ(campo(e, "ESTUOBSER")->toString(), "bien");

    // Counts whose readings would run into the observations, or have no column, leave the record out.
    for (const QByteArray& cuentas : {QByteArray("9992"), QByteArray("4 12")}) {
        campos[7].second = cuentas.left(1);
        campos[8].second = cuentas.mid(1, 2);
        campos[9].second = cuentas.mid(3, 1);
        l = LeeArchivoV2(archivo(1000, "     2", {registro(1000, campos)}), DisenoArchivoV2(ArchivoV2::Estu));
        EXPECT_TRUE(l.registros.isEmpty()) << cuentas.constData();
        ASSERT_EQ(l.fallos.size(), 1);
        EXPECT_EQ(l.fallos[0].tipo, FalloV2::Lecturas);
    }

    // Calibration: two points, each the standard and three readings.
    l = LeeArchivoV2(archivo(600, "     2",
                             {registro(600, {{1, "A"},
                                             {2, "C-7"},
                                             {118, " 2"},
                                             {161, "10"},
                                             {168, "10.01"},
                                             {175, "10.02"},
                                             {182, "9.99"},
                                             {189, "20"},
                                             {196, "20.1"},
                                             {441, "fin"}})}),
                     DisenoArchivoV2(ArchivoV2::Cali));
    ASSERT_EQ(l.registros.size(), 1);
    const RegistroV2& c = l.registros[0];
    EXPECT_DOUBLE_EQ(campo(c, "CaliP01")->toDouble(), 10);
    EXPECT_DOUBLE_EQ(campo(c, "CaliR0102")->toDouble(), 10.02);
    EXPECT_DOUBLE_EQ(campo(c, "CaliR0103")->toDouble(), 9.99);
    EXPECT_DOUBLE_EQ(campo(c, "CaliR0201")->toDouble(), 20.1);
    // Point 2's second reading slot, at 203, is blank, so CaliR0202 is present but null.
    EXPECT_TRUE(campo(c, "CaliR0202")->isNull());
    // Two points give no third-point column.
    EXPECT_FALSE(campo(c, "CaliP03"));
    EXPECT_EQ(campo(c, "CALIOBSER")->toString(), "fin");
}

// A number field its column cannot hold is left empty and named; the record is still imported.
// Text that is no number at all leaves the record out, as before.
TEST(ArchivosV2, NumerosQueNoCabenQuedanVacios)
{
    struct Caso
    {
        QByteArray texto; // ESTUTOLER, nine characters
        bool noCabe;      // left empty and named
        bool fuera;       // the record is left out
        double valor = 0; // stored otherwise; NaN for empty
    };
    // NaN marks the cases whose column must come back null.
    const double vacio = std::numeric_limits<double>::quiet_NaN();
    // Infinities and NaN in any spelling, and magnitudes the column cannot hold, are kept out and
    // named. The bound lies between 1.2e154, which fits, and 2e154, which does not; 1e-999 fails
    // while -1e-300 fits. A comma decimal is read, an empty field is a plain null, and text that
    // is no number drops the record.
    const Caso casos[] = {
        {"inf", true, false, vacio},
        {"-inf", true, false, vacio},
        {"+INF", true, false, vacio},
        {"nan", true, false, vacio},
        {"NaN", true, false, vacio},
        {"infinity", true, false, vacio},
        {"-Infinity", true, false, vacio},
        {"1e300", true, false, vacio},
        {"-2e154", true, false, vacio},
        {"1e999", true, false, vacio},
        {"1e-999", true, false, vacio},
        {"1.2e154", false, false, 1.2e154},
        {"0.05", false, false, 0.05},
        {"12,5", false, false, 12.5},
        {"-1e-300", false, false, -1e-300},
        {"", false, false, vacio},
        {"abc", false, true},
        {"1e", false, true},
        {"in f", false, true},
    };
    for (const Caso& c : casos) {
        const QByteArray datos =
            archivo(1000, "     2",
                    {registro(1000, {{1, "A"}, {2, "00042"}, {13, "I-1"}, {109, c.texto}, {122, "L"}})});
        const LecturaV2 l = LeeArchivoV2(datos, DisenoArchivoV2(ArchivoV2::Estu));
        const QString caso = QString::fromLatin1(c.texto);
        if (c.fuera) {
            EXPECT_TRUE(l.registros.isEmpty()) << c.texto.constData();
            ASSERT_EQ(l.fallos.size(), 1) << c.texto.constData();
            EXPECT_EQ(l.fallos[0].tipo, FalloV2::Numero);
            EXPECT_TRUE(l.noCaben.isEmpty());
            continue;
        }
        ASSERT_EQ(l.registros.size(), 1) << c.texto.constData();
        EXPECT_TRUE(l.fallos.isEmpty()) << c.texto.constData();
        const QVariant* v = campo(l.registros[0], "ESTUTOLER");
        ASSERT_TRUE(v);
        if (std::isnan(c.valor))
            EXPECT_TRUE(v->isNull()) << c.texto.constData() << " gave " << v->toDouble();
        else
            EXPECT_DOUBLE_EQ(v->toDouble(), c.valor) << c.texto.constData();
        // Each noCaben entry gives the data record number, the 1-based position, the column and
        // the raw text.
        ASSERT_EQ(l.noCaben.size(), c.noCabe ? 1 : 0) << c.texto.constData();
        if (c.noCabe) {
            EXPECT_EQ(l.noCaben[0].registro, 1);
            EXPECT_EQ(l.noCaben[0].posicion, 109);
            EXPECT_EQ(l.noCaben[0].columna, "ESTUTOLER");
            EXPECT_EQ(l.noCaben[0].texto, caso);
        }
    }

    // Every kind of number field: n sigma, a result, a reading; a record left out names none.
    QVector<QPair<int, QByteArray>> campos{{1, "A"},       {2, "00043"}, {13, "I-1"},  {118, "inf"},
                                           {122, "L"},     {124, "1"},   {125, " 2"},  {127, "1"},
                                           {186, "1e300"}, {217, "nan"}, {224, "10.5"}};
    LecturaV2 l = LeeArchivoV2(
        archivo(1000, "     3",
                {registro(1000, campos), registro(1000, {{1, "A"}, {2, "00044"}, {109, "inf"}, {118, "x"}})}),
        DisenoArchivoV2(ArchivoV2::Estu));
    ASSERT_EQ(l.registros.size(), 1);
    ASSERT_EQ(l.fallos.size(), 1);
    const RegistroV2& e = l.registros[0];
    EXPECT_TRUE(campo(e, "ESTUNSIGM")->isNull());
    EXPECT_TRUE(campo(e, "ESTURRERR")->isNull());
    EXPECT_TRUE(campo(e, "ESTUA101")->isNull());
    EXPECT_DOUBLE_EQ(campo(e, "ESTUA102")->toDouble(), 10.5);
    QStringList nombrados;
    for (const ValorNoCabeV2& n : l.noCaben)
        nombrados.append(QStringLiteral("%1 %2 %3").arg(n.posicion).arg(n.columna, n.texto));
    // Entries come in field position order within the record.
    EXPECT_EQ(nombrados, QStringList({"118 ESTUNSIGM inf", "186 ESTURRERR 1e300", "217 ESTUA101 nan"}));
}

class CopiaV2 : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override { KEM_BASE_O_SALTA(base); }
    BasePrueba base{GetParam()};
};

TEST_P(CopiaV2, AgregaOSobrescribePorClave)
{
    {
        // I-1 already exists with INSTDOCU1 set, a column the layout does not write.
        Recordset rs(base.db(), "INST");
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon("INSTCLAVE", "I-1");
        rs.Pon("INSTDESCR", "antes");
        rs.Pon("INSTDOCU1", "/docs/i1.pdf"); // not in the layout: kept
        rs.Actualiza();
    }
    const DisenoV2& d = DisenoArchivoV2(ArchivoV2::Inst);
    const LecturaV2 l = LeeArchivoV2(
        archivo(324, "     3", {instrumento("A", "I-1", "180131"), instrumento("A", "I-2", "      ")}), d);
    QStringList vistos;
    // The callback receives the data record number and key of each record written; returning true
    // continues.
    const ResumenV2 r = ImportaArchivoV2(base.db(), d, l, [&](int n, const QString& clave) {
        vistos.append(QString::number(n) + clave);
        return true;
    });
    EXPECT_EQ(vistos, QStringList({"1I-1", "2I-2"}));
    // I-1 is replaced by key and keeps INSTDOCU1, while I-2 is added.
    EXPECT_EQ(r.agregados, 1);
    EXPECT_EQ(r.reemplazados, 1);
    Recordset rs(base.db(), "INST");
    rs.Abre();
    ASSERT_EQ(rs.Cuenta(), 2);
    EXPECT_EQ(rs.Texto("INSTDESCR"), QString::fromUtf8("Micrómetro"));
    EXPECT_EQ(rs.Texto("INSTDOCU1"), "/docs/i1.pdf");
    EXPECT_EQ(rs.Valor("INSTULCAL").toDate(), QDate(2018, 1, 31));
    rs.Siguiente();
    // I-2's blank last calibration becomes an empty column, not a failure.
    EXPECT_EQ(rs.Texto("INSTULCAL"), "");
    EXPECT_DOUBLE_EQ(rs.Valor("INSTPUERT").toDouble(), 1);

    // Cancelled: nothing of the file stays.
    const LecturaV2 otro = LeeArchivoV2(archivo(324, "     2", {instrumento("A", "I-3", "180131")}), d);
    // A callback that always returns false cancels at the first record. The count stays 2, so none
    // of this file's records remain.
    EXPECT_TRUE(ImportaArchivoV2(base.db(), d, otro, [](int, const QString&) { return false; }).cancelado);
    rs.Abre();
    EXPECT_EQ(rs.Cuenta(), 2);
}

INSTANTIATE_TEST_SUITE_P(Motores, CopiaV2, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return i.param == Motor::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace
