#include "LectorInstrumento.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace kem;

namespace {

// A connection field: the device code in characters 1-8, the channel in 10-11.
QString Conexion(const QString& codigo, const QString& canal)
{
    return codigo.leftJustified(8, u' ') + u' ' + canal;
}

QString Escrituras(const ResultadoLectura& r)
{
    QStringList t;
    for (const EscrituraLectura& e : r.escrituras)
        t.append(u'[' + e.valor + u']');
    return t.join(u' ');
}

// What a case needs besides its device, channel and messages.
struct Extra
{
    int usados = 1;
    bool cierra = false;
    bool columnaUno = false;
    QTime hora = QTime(12, 0, 0);
    int colInicio = 1;
    int puerto = 1;
    QVector<EntradaTablaCampos> tabla = {}; // decoded by this table when not empty
};

struct Caso
{
    const char* codigo;
    const char* canal; // characters 10-11 of the connection
    QStringList mensajes;
    QStringList escritos;
    Extra extra = {};
};

const QVector<EntradaTablaCampos> kTablaPeso = {
    {QString(), 1, 3, QStringLiteral("balance")},
    {QStringLiteral("W="), 1, 6, QStringLiteral("weight")},
    {QStringLiteral("T="), 2, 4, QStringLiteral("tare, after a blank")},
    {QStringLiteral("Q="), 1, 3, QStringLiteral("not in the message")},
};

// What each device writes from what it receives.
const Caso kCasos[] = {
    // Whole message, fixed fields.
    {"EQ4HP", "", {"12.345"}, {"12.345"}},
    {"FOWLE", "", {" 0.5000 in"}, {" 0.5000 in"}},
    {"PRECI", "", {"ABC 1"}, {"ABC 1"}},
    {"PSION",
     "",
     {"1\x11"
      "2.5\x11"},
     {"12.5"}},
    {"OHAUG", "", {"123456789012"}, {"123456789"}},
    {"OHAU2", "", {"  12.5  "}, {"12.5"}},
    {"AB520", "", {"A12.50"}, {"12.50"}},
    {"SARE2", "", {"123456789+012.34567ZZ"}, {"+012.34567"}},
    {"ARITE", "", {"ABCDEFGHIJKLM12.34567QQ"}, {"12.34567"}},
    {"RTDIG", "", {"ABCDEFGHIJKLMNOPQ1.23456Z"}, {"1.23456"}},
    {"MARP1", "", {"ABCDEFGHIJKLMNOPQR-0.00123"}, {"-0.00123"}},
    {"MARP1", "", {"0123456789"}, {""}}, // the field lies beyond the message
    {"SAR81", "", {"+ 0012.345 mm"}, {"+0012.345"}},
    {"SARMC", "", {"-X1.234567"}, {"-1.234567"}},
    {"XRITE", "", {"L* 045.678X"}, {"045.678"}},
    // Signed 32 bits from the character codes, least significant first, into column 1.
    {"TLOAD", "", {"@BCD"}, {"11452.5856"}, {.columnaUno = true}},
    {"TLOAD", "", {QString::fromLatin1("`y\xFE\xFF")}, {"-1"}, {.columnaUno = true}},
    {"TLOAD", "", {"@"}, {"0.00064"}, {.columnaUno = true}},
    // Accepted only in the first seconds of every ten minutes.
    {"ISHID", "", {"E212345"}, {"1234.5"}, {.hora = QTime(10, 0, 2)}},
    {"ISHID", "", {"E212345"}, {"1234.5"}, {.hora = QTime(10, 0, 3)}},
    {"ISHID", "", {"E212345"}, {}, {.hora = QTime(10, 0, 5)}},
    {"ISHID", "", {"E212345"}, {}, {.hora = QTime(10, 0, 3, 600)}},
    {"ISHID", "", {"E212345"}, {"1234.5"}, {.hora = QTime(9, 59, 59, 600)}},
    {"ISHID", "", {"X212345"}, {}, {.hora = QTime(10, 0, 2)}},
    // Skip rules.
    {"METBD", "", {"12.5"}, {"12.5"}},
    {"METBD", "", {"  + 3"}, {"  + 3"}}, // blanks inside the number are ignored
    {"METBD", "", {"-1"}, {}},
    {"METBD", "", {"abc"}, {}},
    {"PHARM", "", {"00012 4.56789X"}, {" 4.56789"}},
    {"PHARM", "", {"00000 4.5"}, {}},
    {"AFIII", "", {"P12.345X"}, {"12.345"}},
    {"AFIII", "", {"V-1.5"}, {"-1.5"}},
    {"AFIII", "", {" 1.5"}, {"1.5"}},
    {"AFIII", "", {"Q12.345"}, {}},
    {"BARC1", "", {"ABC123"}, {"ABC123"}},
    {"BARC1", "", {"TT=5"}, {}},
    {"BARC1", "", {"xC39y"}, {}},
    {"QC300", "", {"AB1234567890C"}, {"1234567890"}},
    {"QCIII", "", {"AB123456789"}, {}},
    {"CHYJL", "", {"  12.345   g"}, {"12.345"}},
    {"CHYJL", "", {"  12.345  kg"}, {}},
    {"ST7DR", "", {"X+012.345678Z"}, {"+012.345678"}},
    {"ST7DR", "", {"Y1"}, {"1"}},
    {"ST7DR", "", {"Z+012.345678"}, {}},
    {"DXD", "", {"XX PS=+14.6960 psi"}, {"14.6960"}},
    {"DXD", "", {"PS=-1.50000X"}, {"-1.50000"}},
    {"DXD", "", {"P=14"}, {}},
    {"DXD2", "", {"XX PS=+14.6960 psi"}, {"29.9212598425197"}},
    {"DXD2", "", {"P=14"}, {}},
    {"LFPEAK", "", {"A,12.5,B"}, {"12.5"}},
    {"LFPEAK", "", {"A,12.5"}, {}},
    {"LFPLUS", "", {"A,12.5,B,C,D"}, {"12.5"}},
    {"LFPLUS", "", {"A,12.5,B,C"}, {}},
    {"PANA1", "", {"ABCDEFGHIJ 12.345 xxx mm "}, {"12.345"}},
    {"PANA1", "", {"ABCDEFGHIJ 12.345 xxx um "}, {}},
    {"PANA1", "", {"ABCDEFGHIJ -1.000 xxx IN "}, {}},
    {"PANA2", "", {"ABCDEFGHIJKLM  1.234xIN"}, {"1.234"}},
    {"PANA2", "", {"ABCDEFGHIJKLM  1.234xin"}, {}},
    {"PANA3", "", {"ABCDEFGHIJKLMNOPQRSTUVWX0.50000abcdefMM"}, {"0.50000"}},
    {"METPM", "", {"NET S  12.345678X"}, {"12.345678"}},
    {"METPM", "", {"NET S 12.345678"}, {}},
    {"MSICS", "", {"S S 0012.34567"}, {"0012.34567"}},
    {"MSICS", "", {"SS 0012.34567"}, {}},
    {"T8530", "", {"A0012,345Z"}, {"0012.345"}},
    {"T8530", "", {"A0000,000"}, {}},
    {"KSCOX", "", {"X=  1.23456"}, {"  1.23456"}},
    {"KSCOY", "", {"X1 Y 2.500"}, {"2.500"}},
    {"KSCOZ", "", {"X1 Y2"}, {}},
    {"DMYTE", "", {"12.5"}, {}},
    {"METDP", "", {"12.5"}, {}},
    {"MUXBT", "", {"12.5"}, {}},
    {"TP844", "", {"12.5"}, {}},
    // Codes not in the tables, compared case-sensitively.
    {"ZZZ", "", {"AB12.5"}, {"12.5"}, {.colInicio = 3}},
    {"ZZZ", "", {"AB12.5"}, {"AB12.5"}, {.colInicio = 0}},
    {"ZZZ", "", {"AB12.5"}, {""}, {.colInicio = 10}},
    {"mx200", "", {"3 12.3456"}, {"3 12.3456"}},
    // Devices that read further messages.
    {"AND", "", {"ST", "12.5", "13"}, {"12.5"}, {.usados = 2}},
    {"AND", "", {"OL", "99.9"}, {}, {.usados = 2}},
    {"AND", "", {"ST"}, {""}},
    {"AND", "", {"", "12.5"}, {}}, // an empty message ends the call
    {"PEL10", "", {"X00", "X12.5"}, {"12.5"}, {.usados = 2}},
    {"PEL10", "", {"A00"}, {""}},
    {"PEL10", "", {"X7.5", "X8"}, {"7.5"}},
    {"DL-10", "", {"12.34567X", "2.5", "9END"}, {"12.34567", "2.5"}, {.usados = 3, .cierra = true}},
    {"DL-10", "", {"1.5", "8", "3.0"}, {"1.5"}, {.usados = 2, .cierra = true}},
    {"DL-10", "", {"1.5", "2.5"}, {"1.5", "2.5"}, {.usados = 2}},
    {"DP3DX",
     "",
     {"Y02abcdef12.345678Z", "N01abcdef99.000000", "Y02abcdef-0.50000"},
     {"12.345678", "-0.50000"},
     {.usados = 3}},
    {"DP7", "", {"Y02abcdef1.5"}, {"1.5"}},
    {"QMATE", "", {"A abcdefghijklmnopq0012.34567", "AB"}, {"0012.34567"}, {.usados = 2}},
    // Multiplexers: the value is written when the instrument's channel is blank or the same.
    {"GPORT", "05", {"12.345"}, {"12.345"}},
    {"GPORT", "3 ", {"12.345,03"}, {"12.345"}},
    {"GPORT", "04", {"12.345,03"}, {}},
    {"GPORT", "12", {"12.345,"}, {".345"}}, // no channel text: the value gives it
    {"MUX10", "1 ", {"01 +12.345"}, {"12.345"}},
    {"MUX10", "01", {"02 -1.5"}, {}},
    {"DP1HS", "03", {"03 -1.5"}, {"-1.5"}},
    {"DMX2B", "", {"04 +2"}, {"2"}},
    {"DMX2C", "", {"05 7"}, {"7"}},
    {"VERSA", "06", {"06 +8"}, {"8"}},
    {"MX8", "01", {"01 12.5"}, {"12.5"}},
    {"MX8", "1 ", {"01 12.5"}, {}}, // compared as text
    {"MX8DL", "A1", {"A1 7.5"}, {"7.5"}},
    {"MX8N", "01", {"01  +12.50"}, {"12.5"}},
    {"MX8N", "", {"01 0.00001"}, {"0.00001"}},
    {"MX8N", "", {"01 1E20"}, {"1E+20"}},
    {"MX8N", "", {"01 0.0123456789012345678"}, {"1.23456789012346E-02"}},
    {"MX8N", "", {"01 123456789012345678"}, {"1.23456789012346E+17"}},
    {"MX8N", "", {"01 abc"}, {"0"}},
    {"HX1", "01", {"01 00002041"}, {"+0010.0000"}},
    {"HX1", "", {"01 0000a0c1"}, {"-0020.0000"}},
    {"HX1", "", {"01 CDCC8C3F"}, {"+0001.1000"}},
    {"HX1", "01", {"02 00002041"}, {}},
    {"SYLMUX", "03", {"V3abcdefghijk+0012.3456789"}, {"0012.3456789"}},
    {"SYLSWI", "1 ", {"V1abcdefghijk-0012.3456789"}, {"-0012.3456789"}},
    {"SYLSWI", "02", {"V1abcdefghijk-0012.3456789"}, {}},
    {"SYLMUX", "", {"12.5"}, {""}},
    {"SYLMUX", "01", {"12.5"}, {}},
    {"FOCUS", "07", {"1.234Nmabcdefghijklmnop07abcdefghijkl5.678901"}, {"1.234", "5.678901"}},
    {"FOCUS", "08", {"1.234Nmabcdefghijklmnop07abcdefghijkl5.678901"}, {}},
    {"FOCUS", "", {"1.234 N m"}, {}},
    {"FOCUG", "12", {"Canalxxxx121.234Nmabcdefghijklmnopqrstuv9.876543"}, {"1.234", "9.876543"}},
    {"FOCUG", "", {"Canalxxxx121.234N"}, {}},
    {"MIRAN", "5 ", {"*STRT 05 *CONC      12.34567"}, {"12.34567"}},
    {"MIRAN", "06", {"*STRT 05 *CONC      12.34567"}, {}},
    {"MIRAN", "", {"*STRT 05 12.34567"}, {}},
    {"MIG-1", "02", {"AB0xyz4pq12.34567"}, {"12.34567"}},
    {"MIG-1", "01", {"AB0xyz4pq12.34567"}, {}},
    {"MIG-2", "03", {"3 12.3456"}, {"12.3456"}},
    {"MX110", "1 ", {"1 5.5"}, {"5.5"}},
    {"MX200", "", {"3 12.3456"}, {"12.3456"}},
    {"MX200", "02", {"3 12.3456"}, {}},
    {"MUX40", "14", {"x211xx5xx12.34567"}, {"12.34567"}},
    {"MUX40", "13", {"x211xx5xx12.34567"}, {}},
    {"TODLR", "02", {"net 12.3456"}, {" 12.345"}, {.puerto = 2}},
    {"TODLR", "03", {"NET 12.3456"}, {}, {.puerto = 2}},
    {"TODLR", "", {"GROSS 12.3"}, {}},
    {"TDLRF", "03", {"12.34xyz"}, {"12.34"}, {.puerto = 3}},
    // A field table replaces the device's own rule; every mark found writes.
    {"MX200", "", {"ABC W=12.345 T= 25.0"}, {"ABC", "12.345", "25.0"}, {.tabla = kTablaPeso}},
    {"MX200", "", {"W=-1.5"}, {"W=-", "-1.5"}, {.tabla = kTablaPeso}},
};

} // namespace

TEST(LectorInstrumento, CadaDispositivo)
{
    for (const Caso& c : kCasos) {
        EstadoAdquisicion estado;
        estado.ConexActual = Conexion(QString::fromLatin1(c.codigo), QString::fromLatin1(c.canal));
        estado.ColInicio = c.extra.colInicio;
        estado.PuertoActual = c.extra.puerto;
        if (!c.extra.tabla.isEmpty()) {
            estado.ModoTabla = QStringLiteral("S");
            estado.TablaCampos = c.extra.tabla;
        }
        const ResultadoLectura r = LeeInstrumento(estado, c.mensajes, c.extra.hora);

        const std::string donde = std::string(c.codigo) + " [" + c.canal + "] " +
                                  c.mensajes.join(QStringLiteral(" | ")).toStdString() + " at " +
                                  c.extra.hora.toString(QStringLiteral("HH:mm:ss.zzz")).toStdString();
        QStringList esperado;
        for (const QString& e : c.escritos)
            esperado.append(u'[' + e + u']');
        EXPECT_EQ(Escrituras(r), esperado.join(u' ')) << donde;
        for (const EscrituraLectura& e : r.escrituras)
            EXPECT_EQ(e.columnaUno, c.extra.columnaUno) << donde;
        EXPECT_EQ(r.mensajesUsados, c.extra.usados) << donde;
        EXPECT_EQ(r.cierraPuerto, c.extra.cierra) << donde;
    }
}

TEST(LectorInstrumento, CanalesDeMig1YMux40)
{
    struct Canal
    {
        const char* codigo;
        const char* claves; // characters 2, 3, 4 and 7 of the message
        int canal;
    };
    const Canal canales[] = {
        {"MIG-1", "x0x0", 1},  {"MIG-1", "x0x7", 2},  {"MIG-1", "x0x;", 3},  {"MIG-1", "x0x?", 4},
        {"MIG-1", "x1x1", 5},  {"MIG-1", "x1x5", 6},  {"MIG-1", "x1x:", 7},  {"MIG-1", "x1x<", 8},
        {"MIG-1", "x0x:", 0},  {"MIG-1", "x1x;", 0},  {"MIG-1", "x2x0", 0},  {"MIG-1", "x0x6", 0},
        {"MUX40", "1010", 1},  {"MUX40", "2115", 14}, {"MUX40", "911?", 72}, {"MUX40", "A01;", 75},
        {"MUX40", "B118", 87}, {"MUX40", "C11=", 96}, {"MUX40", "111X", 4},  {"MUX40", "Z110", 0},
        {"MUX40", "100?", 1},  {"MUX40", "3100", 6},  {"MUX40", "9100", 18}, {"MUX40", "A105", 20},
        {"MUX40", "B000", 21}, {"MUX40", "C100", 24}, {"MUX40", "Z100", 0},
    };
    for (const Canal& c : canales) {
        // Characters 1-9 carry the channel, the value starts at 10.
        QString m = QStringLiteral("--------- 1.2345");
        const QString claves = QString::fromLatin1(c.claves);
        m[1] = claves[0];
        m[2] = claves[1];
        m[3] = claves[2];
        m[6] = claves[3];
        EstadoAdquisicion estado;
        const QString propio = QString::number(c.canal).rightJustified(2, u'0');
        const QString otro = QString::number(c.canal + 1).rightJustified(2, u'0');
        estado.ConexActual = Conexion(QString::fromLatin1(c.codigo), propio);
        EXPECT_EQ(Escrituras(LeeInstrumento(estado, {m}, QTime(12, 0))), QStringLiteral("[ 1.2345]"))
            << c.codigo << " " << m.toStdString() << " channel " << c.canal;
        estado.ConexActual = Conexion(QString::fromLatin1(c.codigo), otro);
        EXPECT_TRUE(LeeInstrumento(estado, {m}, QTime(12, 0)).escrituras.isEmpty())
            << c.codigo << " " << m.toStdString() << " channel " << c.canal;
    }
}

TEST(LectorInstrumento, SinMensajesNadaSeUsa)
{
    EstadoAdquisicion estado;
    estado.ConexActual = QStringLiteral("EQ4HP");
    const ResultadoLectura r = LeeInstrumento(estado, {}, QTime(12, 0));
    EXPECT_TRUE(r.escrituras.isEmpty());
    EXPECT_EQ(r.mensajesUsados, 0);
}

TEST(LectorInstrumento, CodigoCanalYCaracteres)
{
    EXPECT_EQ(CodigoDispositivo(QStringLiteral(" MX200   03")), QStringLiteral("MX200"));
    EXPECT_EQ(CodigoDispositivo(QStringLiteral("DL-10")), QStringLiteral("DL-10"));
    EXPECT_EQ(CanalInstrumento(QStringLiteral("MX200    03")), QStringLiteral("03"));
    EXPECT_EQ(CanalInstrumento(QStringLiteral("MX200    3")), QStringLiteral("3"));
    EXPECT_EQ(CanalInstrumento(QStringLiteral("MX200")), QString());
    EXPECT_EQ(QuitaCaracter(QStringLiteral("\x11"
                                           "1\x11.5\r"),
                            17),
              QStringLiteral("1.5\r"));
    EXPECT_EQ(QuitaCaracter(QStringLiteral("1,5"), 44), QStringLiteral("15"));
}

class TablaCampos : public ::testing::Test
{
protected:
    QString escribe(const QByteArray& contenido)
    {
        const QString ruta = dir_.path() + QStringLiteral("/BAL1.TID");
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return ruta;
    }
    QTemporaryDir dir_;
};

TEST_F(TablaCampos, LeeEntradasYDecodifica)
{
    QVector<EntradaTablaCampos> tabla = {{QStringLiteral("old"), 1, 1, {}}};
    const QString ruta = escribe("\"Balance, two fields\"\r\n"
                                 "\"\",1,3,\"Id\"\r\n"
                                 "\"W=\", 1, 6, Weight\r\n"
                                 "\"N,\",2,4,Net after a comma\r\n"
                                 "\r\n");
    const ErrorArchivo e = LeeTablaCampos(ruta, tabla);
    EXPECT_FALSE(e.hay()) << e.descripcion.toStdString();
    ASSERT_EQ(tabla.size(), 3);
    EXPECT_EQ(tabla[1].marca, QStringLiteral("W="));
    EXPECT_EQ(tabla[1].desplaz, 1);
    EXPECT_EQ(tabla[1].longitud, 6);
    EXPECT_EQ(tabla[1].descripcion, QStringLiteral("Weight"));
    EXPECT_EQ(tabla[2].marca, QStringLiteral("N,"));

    EstadoAdquisicion estado;
    estado.ConexActual = QStringLiteral("BAL1");
    estado.ModoTabla = QStringLiteral("S");
    estado.TablaCampos = tabla;
    EXPECT_EQ(Escrituras(LeeInstrumento(estado, {QStringLiteral("B07 W=12.500g N, 11.0")}, QTime(12, 0))),
              QStringLiteral("[B07] [12.500] [11.0]"));
}

TEST_F(TablaCampos, FallasDelArchivo)
{
    struct Falla
    {
        const char* contenido; // nullptr: no file
        long numero;
        int entradas;        // left in the table
        const char* primera; // mark of the first entry left
    };
    const Falla fallas[] = {
        {nullptr, kErrNoEncontrado, 1, "old"},
        {"", kErrFinDeArchivo, 1, "old"},
        {"Title\r\nA=,1,5,first\r\nB=,1\r\n", kErrFinDeArchivo, 1, "A="},
        {"Title\r\nA=,1,5,first\r\nB=,x,5,second\r\n", kErrTipo, 1, "A="},
        {"Title\r\nA=,1,5,first\r\nB=,,,\r\n", 0, 2, "A="},
        {"Title\n", 0, 0, ""},
    };
    for (const Falla& f : fallas) {
        QVector<EntradaTablaCampos> tabla = {{QStringLiteral("old"), 1, 1, {}}};
        const QString ruta =
            f.contenido ? escribe(f.contenido) : dir_.path() + QStringLiteral("/MISSING.TID");
        const ErrorArchivo e = LeeTablaCampos(ruta, tabla);
        const char* caso = f.contenido ? f.contenido : "(no file)";
        EXPECT_EQ(e.numero, f.numero) << caso;
        if (f.numero != 0) {
            EXPECT_TRUE(e.descripcion.contains(ruta)) << caso;
        }
        ASSERT_EQ(tabla.size(), f.entradas) << caso;
        if (f.entradas > 0) {
            EXPECT_EQ(tabla[0].marca, QString::fromLatin1(f.primera)) << caso;
        }
    }
}
