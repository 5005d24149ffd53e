/*
 * Tests the instrument reader. Each table of cases builds an acquisition state from a device code,
 * a channel and options, and passes messages and a clock time to LeeInstrumento. The test then
 * compares the values written, the warnings, the messages used and the port-closing flag with what
 * the case expects. The warning tests install test texts first, because each expected warning is
 * built from Texto(3, 20) or Texto(3, 21). A seeded noise test drives every device code with
 * random messages and checks only properties of whatever comes out. The remaining tests cover the
 * code, channel and character helpers, and reading a field table from a file, including its
 * failure numbers.
 */
#include "LectorInstrumento.h"
#include "Textos.h"
#include "TextosPrueba.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <random>

using namespace kem;

// Lets gtest show QString values as quoted text in failure output, so an expected value and an
// actual value can be compared by eye.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A connection field: the device code in characters 1-8, the channel in 10-11.
QString Conexion(const QString& codigo, const QString& canal)
{
    // Pads the code to 8 characters, adds one blank and then the channel, so the channel starts at
    // character 10. For example, "MX8" with "01" becomes "MX8", six blanks and then "01".
    // leftJustified does not truncate, so a code longer than 8 would push the channel to the
    // right.
    return codigo.leftJustified(8, u' ') + u' ' + canal;
}

// Brackets each written value and joins them with blanks, so that empty writes stay visible: one
// empty write gives "[]", while no writes at all give an empty string.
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
    // Expected mensajesUsados. Most cases use 1, and only the devices that read further messages
    // set it higher.
    int usados = 1;
    // Expected cierraPuerto. Only DL-10 cases that meet a message ending their run set it.
    bool cierra = false;
    // Expected columnaUno flag, checked on every write of the case. TLOAD is the only device that
    // sets it.
    bool columnaUno = false;
    // Clock time handed to LeeInstrumento. The ISHID cases change it to probe that device's time
    // window.
    QTime hora = QTime(12, 0, 0);
    // Copied to ColInicio. The ZZZ cases show its effect on "AB12.5": 3 skips "AB", 0 keeps the
    // whole message, and 10 lies past the end and writes one empty value.
    int colInicio = 1;
    // Copied to PuertoActual. The TODLR and TDLRF cases set it.
    int puerto = 1;
    // A non-empty table also makes Estado set ModoTabla to "S".
    QVector<EntradaTablaCampos> tabla = {}; // decoded by this table when not empty
};

// One call and everything it must produce. An empty escritos list means nothing is written, while
// {""} means exactly one empty write.
struct Caso
{
    // Device code, placed in characters 1-8 of the connection by Conexion.
    const char* codigo;
    const char* canal; // characters 10-11 of the connection
    // Messages handed over in order. The reader may use fewer of them than are given, as
    // mensajesUsados records.
    QStringList mensajes;
    // Values expected in write order, compared as one bracketed string built the same way as
    // Escrituras.
    QStringList escritos;
    Extra extra = {};
};

// Entries without a mark count from the start of the message. In the BAL case, "236 7 0" gives
// characters 1-3 "236", character 5 "7" and character 7 "0".
const QVector<EntradaTablaCampos> kTablaTres = {
    {QString(), 1, 3, QStringLiteral("first")},
    {QString(), 5, 1, QStringLiteral("second")},
    {QString(), 7, 1, QStringLiteral("third")},
};

// Marked entries count from just after their mark. In "ABC W=12.345 T= 25.0", the offset 1 width 6
// after "W=" gives "12.345", and the offset 2 width 4 after "T=" skips the blank and gives "25.0".
// "Q=" never appears in the cases, so that entry writes nothing.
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
    {"OHAUG", "", {"123456789 mm"}, {"123456789"}},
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
    {"METBD", "", {"  +3 g "}, {"  +3 g "}}, // blanks around the number are written as they came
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
    {"mx200", "", {"3:12.3456"}, {"3:12.3456"}},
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
    {"TODLR", "02", {"net 12.345 kg"}, {" 12.345"}, {.puerto = 2}},
    {"TODLR", "03", {"NET 12.3456"}, {}, {.puerto = 2}},
    {"TODLR", "", {"GROSS 12.3"}, {}},
    {"TDLRF", "03", {"12.34xyz"}, {"12.34"}, {.puerto = 3}},
    // A field table replaces the device's own rule; every mark found writes.
    {"MX200", "", {"ABC W=12.345 T= 25.0"}, {"ABC", "12.345", "25.0"}, {.tabla = kTablaPeso}},
    {"MX200", "", {"W=-1.5"}, {"W=-", "-1.5"}, {.tabla = kTablaPeso}}, // a label may end with a sign
    // A table takes given fields of a message whose numbers are only apart by blanks.
    {"BAL", "", {"236 7 0"}, {"236", "7", "0"}, {.tabla = kTablaTres}},
};

// A message a device rule must refuse: nothing of it is written and one warning names it.
struct Rechazo
{
    // Device code, placed in the connection as in Caso.
    const char* codigo;
    const char* canal;
    // Messages handed to one call. Their first characters name the message in each warning.
    QStringList mensajes;
    // Each expected warning is the message, a colon and Texto(3, 20). The 200-character case shows
    // that a long message appears cut to 80 characters plus "...".
    QStringList rechazados;    // the messages named by the warnings, as shown, in order
    QStringList escritos = {}; // what the other messages of the call write
    // Same options as for Caso. The ISHID rows use a time inside the window, so that the refusal
    // comes from the text and not from the clock.
    Extra extra = {};
};

// Builds the string from Latin-1 bytes, so every byte becomes the character with the same code,
// including those above 127.
QString L1(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// Messages every device rule must refuse. Each row expects no write from the bad message and one
// warning naming it. Other messages in the same call may still write, as the DL-10 rows show with
// "2.5".
const Rechazo kRechazos[] = {
    // Fixed positions.
    {"MX200", "", {"3 12.#4!6"}, {"3 12.#4!6"}},
    {"MX200", "", {L1("3 \xB1\xB2\xB3")}, {L1("3 \xB1\xB2\xB3")}},
    {"MX200", "02", {"3 12.#4!6"}, {}}, // another channel's message is dropped unseen
    {"MIG-2", "", {"1 12.3.4"}, {"1 12.3.4"}},
    {"MX110", "", {"1 1,5"}, {"1 1,5"}}, // a decimal comma is not read as a number
    {"MIG-1", "", {"AB0xyz4pq12.3x567"}, {"AB0xyz4pq12.3x567"}},
    {"MUX40", "", {"x211xx5xx1.2.3.45"}, {"x211xx5xx1.2.3.45"}},
    {"OHAUG", "", {"12.3?5678"}, {"12.3?5678"}},
    {"SARE2", "", {"123456789+012.3456Z"}, {"123456789+012.3456Z"}},
    {"SAR81", "", {"+ 00a2.345"}, {"+ 00a2.345"}},
    {"AB520", "", {"A-"}, {"A-"}},
    {"PHARM", "", {"00012 4.5#789"}, {"00012 4.5#789"}},
    {"AFIII", "", {L1("P12.3\xFF5")}, {L1("P12.3\xFF5")}},
    {"QC300", "", {"AB12345?7890C"}, {"AB12345?7890C"}},
    {"CHYJL", "", {"  12.3:5   g"}, {"  12.3:5   g"}},
    {"ST7DR", "", {"X+012.34%678"}, {"X+012.34%678"}},
    {"DXD", "", {"PS=+14.69x0 psi"}, {"PS=+14.69x0 psi"}},
    {"DXD2", "", {"PS=+14.69x0 psi"}, {"PS=+14.69x0 psi"}},
    {"DXD2", "", {"PS=9.9e153"}, {"PS=9.9e153"}}, // the converted value's square overflows
    {"ISHID", "", {"E21x345"}, {"E21x345"}, {}, {.hora = QTime(10, 0, 2)}},
    {"LFPEAK", "", {"A,12..5,B"}, {"A,12..5,B"}},
    {"PANA1", "", {"ABCDEFGHIJ 12.3x5 xxx mm "}, {"ABCDEFGHIJ 12.3x5 xxx mm "}},
    {"METPM", "", {"NET S  12.34$678"}, {"NET S  12.34$678"}},
    {"T8530", "", {"A0012,3x5"}, {"A0012,3x5"}},
    {"KSCOX", "", {"X= 1.2*456"}, {"X= 1.2*456"}},
    // Multiplexers.
    {"GPORT", "", {"12.3?5,03"}, {"12.3?5,03"}},
    {"GPORT", "", {L1("\xFF\xFE")}, {L1("\xFF\xFE")}},
    {"MUX10", "", {"01 +12.3?5"}, {"01 +12.3?5"}},
    {"MX8", "", {"01 12.5abc"}, {"01 12.5abc"}},
    {"MX8N", "", {L1("01 \xFF\xFE")}, {L1("01 \xFF\xFE")}},
    {"HX1", "", {"01 0000204G"}, {"01 0000204G"}},
    {"HX1", "", {"01 0000"}, {"01 0000"}},
    {"HX1", "", {"01 0000807F"}, {"01 0000807F"}}, // infinity
    {"HX1", "", {"01 0000C07F"}, {"01 0000C07F"}}, // not a number
    {"SYLMUX", "", {"V3abcdefghijk+0012.34#6789"}, {"V3abcdefghijk+0012.34#6789"}},
    {"FOCUS",
     "",
     {"1.234Nmabcdefghijklmnop07abcdefghijkl5.67x901"},
     {"1.234Nmabcdefghijklmnop07abcdefghijkl5.67x901"}},
    {"MIRAN", "", {"*STRT 05 *CONC      1?.34567"}, {"*STRT 05 *CONC      1?.34567"}},
    {"TODLR", "", {"NET 12.3?56"}, {"NET 12.3?56"}},
    {"TDLRF", "", {"1?.34xyz"}, {"1?.34xyz"}},
    // The device's own text: a number with a label or a unit, nothing else.
    {"EQ4HP", "", {L1("12.5\xA7")}, {L1("12.5\xA7")}},
    {"PRECI", "", {"ABC"}, {"ABC"}},
    {"BARC1", "", {"ABC{123}"}, {"ABC{123}"}},
    {"METBD", "", {"12.5 ~"}, {"12.5 ~"}},
    {"AND", "", {"ST", L1("1\xAB.5")}, {L1("1\xAB.5")}, {}, {.usados = 2}},
    {"ZZZ", "", {L1("AB\xE9\x99 1")}, {L1("AB\xE9\x99 1")}},
    {"ZZZ", "", {QString(200, QChar(0xFF))}, {QString(80, QChar(0xFF)) + QStringLiteral("...")}},
    // Devices that read further messages: each message on its own.
    {"PEL10", "", {"X00", "X1?.5"}, {"X1?.5"}, {}, {.usados = 2}},
    {"DL-10", "", {"12.3x567", "2.5"}, {"12.3x567"}, {"2.5"}, {.usados = 2}},
    {"DP3DX", "", {"Y02abcdef12.3_5678"}, {"Y02abcdef12.3_5678"}},
    {"QMATE", "", {"A abcdefghijklmnopq0012.3#567"}, {"A abcdefghijklmnopq0012.3#567"}},
    // A field table: one bad field refuses the whole message.
    {"MX200", "", {L1("ABC W=1\xFF.5 T= 25.0")}, {L1("ABC W=1\xFF.5 T= 25.0")}, {}, {.tabla = kTablaPeso}},
    // Values the statistics cannot hold, in every kind of rule.
    {"MX200", "", {"3 1e308"}, {"3 1e308"}},
    {"MX200", "", {"3 -2e154"}, {"3 -2e154"}},
    {"MX200", "", {"3 nan"}, {"3 nan"}},
    {"MX200", "", {"3 inf"}, {"3 inf"}},
    {"MX8N", "", {"01 1e308"}, {"01 1e308"}},
    {"FOWLE", "", {"1e308 in"}, {"1e308 in"}},
    {"PSION", "", {"inf"}, {"inf"}},
    {"ZZZ", "", {"1e308"}, {"1e308"}},
    {"ZZZ", "", {"NaN"}, {"NaN"}},
    {"ZZZ", "", {"-Infinity"}, {"-Infinity"}},
    {"MX200", "", {"ABC W=1e308 T= 25.0"}, {"ABC W=1e308 T= 25.0"}, {}, {.tabla = kTablaPeso}},
    {"MX200", "", {"nan W="}, {"nan W="}, {}, {.tabla = kTablaPeso}},
    // Blanks may surround a number, never split it: what would be written is not what a check
    // without the blanks passed.
    {"EQ4HP", "", {"236 7 0"}, {"236 7 0"}},
    {"EQ4HP", "", {"1 10.318"}, {"1 10.318"}},
    {"FOWLE", "", {"66.3 3"}, {"66.3 3"}},
    {"PRECI", "", {"12.5 e3 mm"}, {"12.5 e3 mm"}},
    {"METBD", "", {"  + 3"}, {"  + 3"}},
    {"mx200", "", {"3 12.3456"}, {"3 12.3456"}}, // no rule of its own: the whole message
    {"MX200", "", {"1 12 3456"}, {"1 12 3456"}},
    {"SAR81", "", {"+ 0012 345"}, {"+ 0012 345"}},
    {"ISHID", "", {"E212 45"}, {"E212 45"}, {}, {.hora = QTime(10, 0, 2)}},
    {"MX8N", "", {"01 12.5 3"}, {"01 12.5 3"}},
    {"DL-10", "", {"1 2.5", "2.5"}, {"1 2.5"}, {"2.5"}, {.usados = 2}},
    {"MX200", "", {"ABC W=12 34 T= 25.0"}, {"ABC W=12 34 T= 25.0"}, {}, {.tabla = kTablaPeso}},
};

// A value whose number runs on past the window the device rule takes: nothing is written and the
// warning gives the window's width.
struct NoCabe
{
    // Device code, placed in the connection as in Caso.
    const char* codigo;
    const char* canal;
    // Messages handed to one call. Only the first message is named in the expected warning.
    QStringList mensajes;
    // Width of the rule's window, written after Texto(3, 21) and a blank. For MIG-2, "12.345678"
    // is 9 characters and runs past a window of 8.
    int largo;
    // Values the other messages of the call still write, as in the DL-10 row.
    QStringList escritos = {};
    Extra extra = {};
};

// Each value here is longer than its window. For example, OHAUG "123456789012" exceeds 9, and
// XRITE "045.6789" exceeds 7.
const NoCabe kNoCaben[] = {
    {"MX200", "", {"1 999999999999999999999999999"}, 8},
    {"MIG-2", "", {"3 12.345678"}, 8},
    {"MX110", "", {"3 -12.3456e5"}, 8},
    {"OHAUG", "", {"123456789012"}, 9},
    {"SAR81", "", {"+ 0012.3456"}, 8},
    {"ARITE", "", {"ABCDEFGHIJKLM12.345678"}, 8},
    {"XRITE", "", {"L* 045.6789"}, 7},
    {"ISHID", "", {"E2123456"}, 5, {}, {.hora = QTime(10, 0, 2)}},
    {"PHARM", "", {"00012 4.567891"}, 8},
    {"QC300", "", {"AB12345678901C"}, 10},
    {"DXD", "", {"PS=+14.69601 psi"}, 7},
    {"DXD2", "", {"PS=-1.500001"}, 8},
    {"PANA1", "", {"ABCDEFGHIJ 12.34567xx mm "}, 8},
    {"METPM", "", {"NET S  12.3456789"}, 9},
    {"T8530", "", {"A0012,3456Z"}, 8},
    {"KSCOX", "", {"X= 12.345678"}, 9},
    {"TODLR", "", {"net 12.3456"}, 7},
    {"TDLRF", "", {"12.345"}, 5},
    {"MUX40", "", {"x211xx5xx12.345678"}, 8},
    {"MIRAN", "", {"*STRT 05 *CONC      12.345678"}, 8},
    {"FOCUS", "", {"1.234Nmabcdefghijklmnop07abcdefghijkl5.6789012"}, 8}, // the second value
    {"DL-10", "", {"+12.34567", "2.5"}, 8, {"2.5"}, {.usados = 2}},
    {"DP3DX", "", {"Y02abcdef12.3456789"}, 9},
    {"MX200", "", {"ABC W=12.34567 T= 25.0"}, 6, {}, {.tabla = kTablaPeso}},
};

// Builds a fresh state with only the fields the cases vary. The channel goes into characters 10-11
// of the connection.
EstadoAdquisicion Estado(const char* codigo, const char* canal, const Extra& extra)
{
    EstadoAdquisicion estado;
    estado.ConexActual = Conexion(QString::fromLatin1(codigo), QString::fromLatin1(canal));
    estado.ColInicio = extra.colInicio;
    estado.PuertoActual = extra.puerto;
    // Turns table mode on only for a non-empty table, so every other case runs the device's own
    // rule.
    if (!extra.tabla.isEmpty()) {
        estado.ModoTabla = QStringLiteral("S");
        estado.TablaCampos = extra.tabla;
    }
    return estado;
}

} // namespace

// Every case must write exactly its expected values with no warnings.
TEST(LectorInstrumento, CadaDispositivo)
{
    for (const Caso& c : kCasos) {
        const ResultadoLectura r =
            LeeInstrumento(Estado(c.codigo, c.canal, c.extra), c.mensajes, c.extra.hora);

        // Names the device, channel, messages and time in each failure so that a failing case can
        // be found in the table.
        const std::string donde = std::string(c.codigo) + " [" + c.canal + "] " +
                                  c.mensajes.join(QStringLiteral(" | ")).toStdString() + " at " +
                                  c.extra.hora.toString(QStringLiteral("HH:mm:ss.zzz")).toStdString();
        // Brackets the expected values just as Escrituras does, so an expected empty write is
        // distinguished from no write.
        QStringList esperado;
        for (const QString& e : c.escritos)
            esperado.append(u'[' + e + u']');
        EXPECT_EQ(Escrituras(r), esperado.join(u' ')) << donde;
        // Checks the column flag on each write. A case without writes checks nothing here.
        for (const EscrituraLectura& e : r.escrituras)
            EXPECT_EQ(e.columnaUno, c.extra.columnaUno) << donde;
        EXPECT_EQ(r.mensajesUsados, c.extra.usados) << donde;
        EXPECT_EQ(r.cierraPuerto, c.extra.cierra) << donde;
        EXPECT_TRUE(r.avisos.isEmpty()) << donde;
    }
}

// Every row must raise exactly the warnings it lists, in order, write only what the other messages
// give, and use the expected number of messages.
TEST(LectorInstrumento, LecturasQueNoSonNumero)
{
    TablaTextos textos;
    // The expected warnings are built from installed texts, so the test stops if they cannot be
    // installed.
    ASSERT_TRUE(InstalaTextosPrueba(textos));
    // Ensures the expected warnings carry a non-empty text, so that a warning without the text
    // cannot match.
    ASSERT_FALSE(Texto(3, 20).isEmpty());
    for (const Rechazo& c : kRechazos) {
        const ResultadoLectura r =
            LeeInstrumento(Estado(c.codigo, c.canal, c.extra), c.mensajes, c.extra.hora);
        const std::string donde = std::string(c.codigo) + " [" + c.canal + "] " +
                                  c.mensajes.join(QStringLiteral(" | ")).toStdString();
        QStringList avisos;
        for (const QString& m : c.rechazados)
            avisos.append(m + u':' + Texto(3, 20));
        // Compares the whole list, so an extra or a duplicate warning fails the case as well as a
        // missing one.
        EXPECT_EQ(r.avisos, avisos) << donde;
        QStringList escritos;
        for (const EscrituraLectura& e : r.escrituras)
            escritos.append(e.valor);
        EXPECT_EQ(escritos, c.escritos) << donde;
        EXPECT_EQ(r.mensajesUsados, c.extra.usados) << donde;
    }
    // Runs after all the cases, so the test texts stay installed for each of them.
    InstalaTextos(nullptr, 1);
}

// Pseudo-random bytes, often digits and signs, at every device: whatever is written is empty or
// holds only finite numbers with finite squares; only the device's own text may add a label or a
// unit; a call warns at most once for every message it used.
TEST(LectorInstrumento, RuidoEnCadaDispositivo)
{
    // Codes whose writes may carry a label or a unit around the number. TABLA is handled the same
    // way below.
    const QStringList conTexto = {QStringLiteral("EQ4HP"), QStringLiteral("FOWLE"), QStringLiteral("PRECI"),
                                  QStringLiteral("PSION"), QStringLiteral("OHAU2"), QStringLiteral("METBD"),
                                  QStringLiteral("BARC1"), QStringLiteral("AND"),   QStringLiteral("ZZZ")};
    // Unsigned decimal numbers with an optional exponent. Signs are left out, so "-1.5" is found
    // as "1.5".
    const QRegularExpression numero(QStringLiteral("([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
    // Parses in the C locale, where the decimal point is a dot, and requires both the value and
    // its square to be finite. For example, 1e200 is finite but its square overflows, so it is
    // refused.
    const auto acotado = [](const QString& t) {
        bool ok = false;
        const double v = QLocale::c().toDouble(t, &ok);
        return ok && std::isfinite(v) && std::isfinite(v * v);
    };
    // About half of the noise characters are drawn from these. The rest are any code from 32 to
    // 255.
    const QString cifras = QStringLiteral("0123456789+-. eE");
    // The marks rules look for, so that noise also reaches the rules behind them.
    const QStringList marcas = {QStringLiteral("PS="),   QStringLiteral("PS=+"),  QStringLiteral("E2"),
                                QStringLiteral("Y02"),   QStringLiteral(","),     QStringLiteral("Nm"),
                                QStringLiteral("Canal"), QStringLiteral("*STRT"), QStringLiteral("*CONC"),
                                QStringLiteral("NET"),   QStringLiteral("S  "),   QStringLiteral("S S"),
                                QStringLiteral("V"),     QStringLiteral("G"),     QStringLiteral("MM"),
                                QStringLiteral("X"),     QStringLiteral("W="),    QStringLiteral("A ")};

    // The fixed seed makes every run draw the same messages, so a failure repeats.
    std::mt19937 azar(2018);
    QStringList codigos = CodigosDispositivos();
    // Guards against an almost empty code list, which would make the test pass while exercising
    // little.
    ASSERT_GE(codigos.size(), 60);
    // Adds ZZZ, which is not in the tables, and TABLA, which is given kTablaPeso below.
    codigos << QStringLiteral("ZZZ") << QStringLiteral("TABLA");
    int escritas = 0, avisos = 0;
    for (const QString& codigo : codigos) {
        EstadoAdquisicion estado;
        // The connection holds only the code, so the channel is blank, and multiplexer rules write
        // when their other checks pass.
        estado.ConexActual = codigo;
        if (codigo == u"TABLA") {
            estado.ModoTabla = QStringLiteral("S");
            estado.TablaCampos = kTablaPeso;
        }
        for (int vuelta = 0; vuelta < 1000; ++vuelta) {
            QStringList mensajes;
            // Three messages per call. Each has 0 to 29 random characters and then 0 to 2 marks
            // inserted at the start or at a random position.
            for (int i = 0; i < 3; ++i) {
                QString m;
                const int largo = int(azar() % 30);
                for (int k = 0; k < largo; ++k)
                    m.append(azar() % 2 ? cifras.at(int(azar() % cifras.size()))
                                        : QChar(32 + int(azar() % 224)));
                for (int k = int(azar() % 3); k > 0; --k)
                    m.insert(azar() % 2 ? 0 : int(azar() % (m.size() + 1)),
                             marcas.at(int(azar() % marcas.size())));
                mensajes.append(m);
            }
            // 10:00:02 is a time the ISHID cases accept, so noise reaches that device's text
            // checks.
            const ResultadoLectura r = LeeInstrumento(estado, mensajes, QTime(10, 0, 2));
            const std::string donde = codigo.toStdString() + ": " + mensajes.join(u'|').toStdString();
            // At most one warning per message used, whatever the noise.
            EXPECT_LE(r.avisos.size(), r.mensajesUsados) << donde;
            escritas += int(r.escrituras.size());
            avisos += int(r.avisos.size());
            for (const EscrituraLectura& e : r.escrituras) {
                // Blanks are removed for the checks. A write that is empty or all blanks is
                // allowed and skipped.
                QString t = e.valor;
                t.remove(u' ');
                if (t.isEmpty())
                    continue;
                // What is written is a number as it stands, blanks only around it.
                if (!conTexto.contains(codigo) && codigo != u"TABLA") {
                    EXPECT_TRUE(acotado(e.valor.trimmed())) << donde << " wrote " << e.valor.toStdString();
                    continue;
                }
                // No number split by blanks in the device's own text.
                const auto numeros = [&](const QString& x) {
                    QStringList n;
                    for (auto it = numero.globalMatch(x); it.hasNext();)
                        n.append(it.next().captured());
                    return n;
                };
                // The numbers found must be the same with and without blanks. A written "12 3"
                // gives "12" and "3", but without blanks it gives "123", so a number split by
                // blanks fails.
                EXPECT_EQ(numeros(e.valor), numeros(t)) << donde << " wrote " << e.valor.toStdString();
                // Each remaining character must be below 127 or one of the two code points listed.
                for (QChar c : t)
                    EXPECT_TRUE(c.unicode() < 127 || c == QChar(0xB0) || c == QChar(0xB5))
                        << donde << " wrote " << e.valor.toStdString();
                for (auto it = numero.globalMatch(t); it.hasNext();)
                    EXPECT_TRUE(acotado(it.next().captured())) << donde << " wrote " << e.valor.toStdString();
            }
        }
    }
    // Both totals must pass 1000, which shows the noise reached both the writing paths and the
    // refusing paths.
    EXPECT_GT(escritas, 1000);
    EXPECT_GT(avisos, 1000);
}

// Each row must raise exactly one warning with the window's width, write only what the other
// messages give, and use the expected messages.
TEST(LectorInstrumento, ValoresQueNoCabenEnSuVentana)
{
    TablaTextos textos;
    ASSERT_TRUE(InstalaTextosPrueba(textos));
    // Ensures the expected warning carries a non-empty text.
    ASSERT_FALSE(Texto(3, 21).isEmpty());
    for (const NoCabe& c : kNoCaben) {
        const ResultadoLectura r =
            LeeInstrumento(Estado(c.codigo, c.canal, c.extra), c.mensajes, c.extra.hora);
        const std::string donde = std::string(c.codigo) + " " + c.mensajes.join(u'|').toStdString();
        // For example, MIG-2 "3 12.345678" must warn with "3 12.345678:", then Texto(3, 21), a
        // blank and "8".
        EXPECT_EQ(r.avisos,
                  QStringList{c.mensajes.first() + u':' + Texto(3, 21) + u' ' + QString::number(c.largo)})
            << donde;
        QStringList escritos;
        for (const EscrituraLectura& e : r.escrituras)
            escritos.append(e.valor);
        EXPECT_EQ(escritos, c.escritos) << donde;
        EXPECT_EQ(r.mensajesUsados, c.extra.usados) << donde;
    }
    // Another channel's message is dropped unseen, however long its value.
    EXPECT_TRUE(LeeInstrumento(Estado("MX200", "02", {}), {QStringLiteral("3 12.345678")}, QTime(12, 0))
                    .avisos.isEmpty());
    // Runs after all the checks, so the test texts stay installed for each of them.
    InstalaTextos(nullptr, 1);
}

// For each row, the message must write when the instrument's channel is the row's channel and not
// write when it is the next one.
TEST(LectorInstrumento, CanalesDeMig1YMux40)
{
    struct Canal
    {
        const char* codigo;
        // Given in order, the keys fill message characters 2, 3, 4 and 7. Rows with channel 0
        // expect a write only for channel "00".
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
        // QString indices start at 0, so indices 1, 2, 3 and 6 are characters 2, 3, 4 and 7.
        m[1] = claves[0];
        m[2] = claves[1];
        m[3] = claves[2];
        m[6] = claves[3];
        EstadoAdquisicion estado;
        // Channels are two digits with a leading zero. For MUX40 "2115", channel 14 gives "14" as
        // its own channel and "15" as the other.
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

// With no messages, nothing is written and no message counts as used.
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
    // The code is taken without the leading blank and without the channel. A connection with no
    // channel returns the code whole.
    EXPECT_EQ(CodigoDispositivo(QStringLiteral(" MX200   03")), QStringLiteral("MX200"));
    EXPECT_EQ(CodigoDispositivo(QStringLiteral("DL-10")), QStringLiteral("DL-10"));
    // The channel is the text after the code, as given: "3" stays one character, and no channel
    // gives a null string.
    EXPECT_EQ(CanalInstrumento(QStringLiteral("MX200    03")), QStringLiteral("03"));
    EXPECT_EQ(CanalInstrumento(QStringLiteral("MX200    3")), QStringLiteral("3"));
    EXPECT_EQ(CanalInstrumento(QStringLiteral("MX200")), QString());
    // Every character with code 17 is removed wherever it is, and the "\r" is kept.
    EXPECT_EQ(QuitaCaracter(QStringLiteral("\x11"
                                           "1\x11.5\r"),
                            17),
              QStringLiteral("1.5\r"));
    // Code 44 removes the comma, so "1,5" becomes "15".
    EXPECT_EQ(QuitaCaracter(QStringLiteral("1,5"), 44), QStringLiteral("15"));
}

// Writes each table file into a temporary directory that belongs to one test, under the fixed name
// BAL1.TID.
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

// The file's first line is a title. Fields may be quoted or bare, blanks after commas do not stop
// a number, and a quoted mark may hold a comma. The blank last line adds no entry.
TEST_F(TablaCampos, LeeEntradasYDecodifica)
{
    // The table starts with an "old" entry. A good read leaves exactly the three entries from the
    // file.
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
    // "B07" fills characters 1-3. "12.500" follows "W=". After "N,", offset 2 skips the blank and
    // width 4 gives "11.0".
    EXPECT_EQ(Escrituras(LeeInstrumento(estado, {QStringLiteral("B07 W=12.500g N, 11.0")}, QTime(12, 0))),
              QStringLiteral("[B07] [12.500] [11.0]"));
}

// Each row expects an error number and the table left behind. A nonzero error must name the file's
// path.
TEST_F(TablaCampos, FallasDelArchivo)
{
    struct Falla
    {
        const char* contenido; // nullptr: no file
        long numero;
        int entradas;        // left in the table
        const char* primera; // mark of the first entry left
    };
    // The rows show the following. With no file or an empty file, the old table stays. A short or
    // non-numeric line keeps only the entries read before it. An all-empty line is accepted as an
    // entry. A title alone empties the table without an error.
    const Falla fallas[] = {
        {nullptr, kErrNoEncontrado, 1, "old"},
        {"", kErrFinDeArchivo, 1, "old"},
        {"Title\r\nA=,1,5,first\r\nB=,1\r\n", kErrFinDeArchivo, 1, "A="},
        {"Title\r\nA=,1,5,first\r\nB=,x,5,second\r\n", kErrTipo, 1, "A="},
        {"Title\r\nA=,1,5,first\r\nB=,,,\r\n", 0, 2, "A="},
        {"Title\n", 0, 0, ""},
    };
    for (const Falla& f : fallas) {
        // Each row starts from the same single "old" entry, so what is left shows whether the read
        // replaced the table.
        QVector<EntradaTablaCampos> tabla = {{QStringLiteral("old"), 1, 1, {}}};
        const QString ruta =
            f.contenido ? escribe(f.contenido) : dir_.path() + QStringLiteral("/MISSING.TID");
        const ErrorArchivo e = LeeTablaCampos(ruta, tabla);
        const char* caso = f.contenido ? f.contenido : "(no file)";
        EXPECT_EQ(e.numero, f.numero) << caso;
        // Only failures are checked for the path in their description.
        if (f.numero != 0) {
            EXPECT_TRUE(e.descripcion.contains(ruta)) << caso;
        }
        ASSERT_EQ(tabla.size(), f.entradas) << caso;
        // The first entry's mark is compared only when the table is not empty.
        if (f.entradas > 0) {
            EXPECT_EQ(tabla[0].marca, QString::fromLatin1(f.primera)) << caso;
        }
    }
}
