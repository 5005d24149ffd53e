#include "LectorInstrumento.h"

#include "ArchivoAnsi.h"
#include "Formatos.h"
#include "LectorCampos.h"
#include "Textos.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <QFileInfo>
#include <QRegularExpression>
#include <string>
#include <variant>

namespace kem {

namespace {

// ---- Message fields. Positions are 1-based; a field that lies outside the message is empty.

// n characters from position a (fewer when the message is shorter).
QString Medio(const QString& m, qsizetype a, qsizetype n)
{
    if (a < 1 || n < 0 || a > m.size())
        return {};
    return m.mid(a - 1, n);
}

// From position a to the end.
QString Medio(const QString& m, qsizetype a)
{
    if (a < 1 || a > m.size())
        return {};
    return m.mid(a - 1);
}

// Characters a to b inclusive.
QString Tramo(const QString& m, qsizetype a, qsizetype b)
{
    return b < a ? QString() : Medio(m, a, b - a + 1);
}

QString Caracter(const QString& m, qsizetype a)
{
    return Medio(m, a, 1);
}

// First position of 'buscado' in the message, 0 when it is not there.
qsizetype Posicion(const QString& m, const QString& buscado)
{
    return m.indexOf(buscado) + 1;
}

bool Es(const QString& texto, const char* literal)
{
    return texto == QLatin1String(literal);
}

// Without leading and trailing blanks (blanks only).
QString Recorta(const QString& t)
{
    qsizetype a = 0, b = t.size();
    while (a < b && t.at(a) == u' ')
        ++a;
    while (b > a && t.at(b - 1) == u' ')
        --b;
    return t.mid(a, b - a);
}

// The leading number of a text: blanks, tabs and line feeds anywhere are ignored, reading stops
// at the first character that cannot continue the number, and no number gives 0.
double Numero(const QString& texto)
{
    std::string s;
    for (QChar c : texto) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        s.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x7f');
    }
    size_t i = 0;
    std::string numero;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        numero.push_back(s[i++]);
    bool digitos = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        numero.push_back(s[i++]);
        digitos = true;
    }
    if (i < s.size() && s[i] == '.') {
        numero.push_back(s[i++]);
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            numero.push_back(s[i++]);
            digitos = true;
        }
    }
    if (!digitos)
        return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exponente = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponente.push_back(s[j++]);
        const size_t primero = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            exponente.push_back(s[j++]);
        if (j > primero)
            numero += exponente;
    }
    // from_chars, unlike strtod, ignores the user's locale (a decimal comma would cut "12.5" to 12).
    const char* a = numero.data() + (numero.front() == '+' ? 1 : 0);
    double v = 0;
    if (std::from_chars(a, numero.data() + numero.size(), v).ec != std::errc())
        return 0.0;
    return std::isfinite(v) ? v : 0.0;
}

QString DosDigitos(double numero)
{
    return FormatoNumero(numero, QStringLiteral("00"));
}

// ---- What a rule takes, checked before it is written.

// How a taken text is checked.
enum class Clase
{
    Numero,  // a number; blanks are ignored, as the parser reads numbers
    Lectura, // the device's own text: a number, with a label or a unit around it
    Campo,   // a field of a field table: label or unit characters, with or without a number
};

// Sign, digits with a decimal point, exponent.
const QRegularExpression& ExpNumero()
{
    static const QRegularExpression e(QStringLiteral("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
    return e;
}

// A number text that the statistics can hold: finite, and so is its square.
bool Acotado(const QString& numero)
{
    const std::string s = numero.toStdString();
    const char* a = s.data();
    if (*a == '+')
        ++a;
    double v = 0;
    const auto [fin, error] = std::from_chars(a, s.data() + s.size(), v);
    return error == std::errc() && fin == s.data() + s.size() && std::isfinite(v) && std::isfinite(v * v);
}

QString SinBlancos(const QString& t)
{
    QString s = t;
    s.remove(u' ');
    return s;
}

// The text, without blanks at its ends, is one number the statistics can hold.
bool EsNumero(const QString& t)
{
    static const QRegularExpression entero(QRegularExpression::anchoredPattern(ExpNumero().pattern()));
    const QString s = Recorta(t);
    return entero.match(s).hasMatch() && Acotado(s);
}

// The numbers of a text, in order.
QStringList Numeros(const QString& t)
{
    QStringList r;
    for (auto it = ExpNumero().globalMatch(t); it.hasNext();)
        r.append(it.next().captured());
    return r;
}

// A number of the message runs on past the end of the window of n characters from a, so the
// window holds only part of it. (Its start is not looked at: fields such as a channel or a mark
// may come right before the value.)
bool CortaNumero(const QString& m, qsizetype a, qsizetype n)
{
    if (a < 1 || n <= 0)
        return false;
    const qsizetype borde = a - 1 + n; // the first character after the window, 0-based
    if (borde >= m.size())
        return false;
    for (auto it = ExpNumero().globalMatch(m); it.hasNext();) {
        const QRegularExpressionMatch c = it.next();
        if (c.capturedStart() >= borde)
            break;
        if (c.capturedEnd() <= borde)
            continue;
        // The part left in the window must hold a digit (a label may end with the sign of the
        // number that follows it).
        for (qsizetype i = c.capturedStart(); i < borde; ++i)
            if (m.at(i).isDigit())
                return true;
    }
    return false;
}

// Letters, digits and the marks of signs, units and labels.
bool CaracterDeTexto(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           QStringView(u" +-.,:;=%/()\"'*#\u00B0\u00B5").contains(c);
}

bool Valida(const QString& t, Clase clase)
{
    if (SinBlancos(t).isEmpty())
        return true; // the empty reading
    if (clase == Clase::Numero)
        return EsNumero(t);
    if (!std::all_of(t.begin(), t.end(), CaracterDeTexto))
        return false;
    static const QRegularExpression noLetra(QStringLiteral("[^A-Za-z]+"));
    for (const QString& palabra : t.split(noLetra, Qt::SkipEmptyParts))
        for (const char* especial : {"nan", "inf", "infinity"})
            if (palabra.compare(QLatin1String(especial), Qt::CaseInsensitive) == 0)
                return false;
    // A number split by blanks ("1 12.5", "236 7 0", "- 3") is not written: the cell would hold
    // neither the number read without the blanks nor any other.
    const QStringList numeros = Numeros(t);
    if (numeros != Numeros(SinBlancos(t)))
        return false;
    if (!std::all_of(numeros.begin(), numeros.end(), Acotado))
        return false;
    return !numeros.isEmpty() || clase == Clase::Campo;
}

// ---- Device rules.

// What a rule sees: the message and the acquisition state of the call.
struct Entrada
{
    const QString& m;
    const EstadoAdquisicion& estado;
    QTime hora;
};

// A single-message rule: nothing when the message is dropped, the value, or a refusal when the
// characters a value is computed from are not a number or a number does not fit its window.
struct NoEsNumero
{
};
struct NoCabe
{
    QString valor; // what the window holds
    int largo = 0; // its characters
};
using Lectura = std::variant<std::monostate, QString, NoEsNumero, NoCabe>;
const Lectura kOmite{};
const Lectura kNoEsNumero{NoEsNumero{}};

struct Simple
{
    Lectura (*lee)(const Entrada&);
    Clase clase = Clase::Numero;
    bool columnaUno = false;
};

// One value of a multiplexer: the channel text and the value text, joined and split again as
// channel = first two characters, value = the rest. 'sinCanal' writes the value with no test.
struct Pieza
{
    QString canal;
    QString valor;
    bool sinCanal = false;
    bool noEsNumero = false; // the characters of the value are not a number
    int noCabe = 0;          // the window of the value, when a number runs out of it
};

enum class Comparacion
{
    Numerica,
    Texto
};

struct Multiplexor
{
    QVector<Pieza> (*lee)(const Entrada&); // empty: the message is dropped
    Comparacion comparacion;
};

// The messages of one call; a message asked for when none is left is empty.
class ColaMensajes
{
public:
    explicit ColaMensajes(const QStringList& mensajes) : mensajes_(mensajes) {}
    bool quedan() const { return usados_ < mensajes_.size(); }
    QString siguiente() { return quedan() ? mensajes_.at(usados_++) : QString(); }
    int usados() const { return int(usados_); }

private:
    const QStringList& mensajes_;
    qsizetype usados_ = 0;
};

// A rule that reads further messages after the first one ('m').
struct Continuo
{
    void (*lee)(const QString& m, ColaMensajes& cola, ResultadoLectura& r);
};

QString Mostrado(const QString& mensaje)
{
    return mensaje.size() > 80 ? mensaje.left(80) + QStringLiteral("...") : mensaje;
}

void Rechaza(ResultadoLectura& r, const QString& mensaje)
{
    r.avisos.append(Mostrado(mensaje) + u':' + Texto(3, 20));
}

void RechazaNoCabe(ResultadoLectura& r, const QString& mensaje, int largo)
{
    r.avisos.append(Mostrado(mensaje) + u':' + Texto(3, 21) + u' ' + QString::number(largo));
}

// n characters from a; refused when a number of the message runs on past them.
Lectura Ventana(const QString& m, qsizetype a, qsizetype n)
{
    if (CortaNumero(m, a, n))
        return NoCabe{Medio(m, a, n), int(n)};
    return Medio(m, a, n);
}

// The value without blanks at its ends.
Lectura Recortada(const Lectura& l)
{
    if (const auto* v = std::get_if<QString>(&l))
        return Recorta(*v);
    if (const auto* c = std::get_if<NoCabe>(&l))
        return NoCabe{Recorta(c->valor), c->largo};
    return l;
}

// Writes the values taken from one message when every one passes its check and none was cut
// by its window ('noCabe': the width of a window that cut one); otherwise none, and the message
// is refused.
void Entrega(ResultadoLectura& r, const QString& mensaje, const QStringList& valores, Clase clase,
             bool columnaUno = false, int noCabe = 0)
{
    if (!std::all_of(valores.begin(), valores.end(),
                     [clase](const QString& v) { return Valida(v, clase); })) {
        Rechaza(r, mensaje);
        return;
    }
    if (noCabe > 0) {
        RechazaNoCabe(r, mensaje, noCabe);
        return;
    }
    for (const QString& v : valores)
        r.escrituras.append({v, columnaUno});
}

void Entrega(ResultadoLectura& r, const QString& mensaje, const Lectura& l, Clase clase,
             bool columnaUno = false)
{
    if (const auto* v = std::get_if<QString>(&l))
        Entrega(r, mensaje, QStringList{*v}, clase, columnaUno);
    else if (std::holds_alternative<NoEsNumero>(l))
        Rechaza(r, mensaje);
    else if (const auto* c = std::get_if<NoCabe>(&l))
        Entrega(r, mensaje, QStringList{c->valor}, clase, columnaUno, c->largo);
}

// ---- Single-message rules.

Lectura LeeEntero(const Entrada& e)
{
    return e.m;
}

Lectura LeeSar81(const Entrada& e)
{
    const Lectura valor = Ventana(e.m, 3, 8);
    if (const auto* c = std::get_if<NoCabe>(&valor))
        return NoCabe{Caracter(e.m, 1) + c->valor, c->largo};
    return Caracter(e.m, 1) + std::get<QString>(valor);
}

Lectura LeeDxdTexto(const QString& m)
{
    const qsizetype p = Posicion(m, QStringLiteral("PS="));
    if (p < 1)
        return kOmite;
    if (Es(Caracter(m, p + 3), "+"))
        return Ventana(m, p + 4, 7);
    return Ventana(m, p + 3, 8);
}

Lectura LeeDxd(const Entrada& e)
{
    return LeeDxdTexto(e.m);
}

// Panametrics: a value above zero (n characters from a, trimmed) with a unit of millimetres or inches.
Lectura Pana(const QString& m, qsizetype a, qsizetype n, const QString& unidad)
{
    if (Numero(Recorta(Medio(m, a, n))) > 0 && (Es(unidad, "MM") || Es(unidad, "IN")))
        return Recortada(Ventana(m, a, n));
    return kOmite;
}

Lectura LeeQc300(const Entrada& e)
{
    return e.m.size() >= 13 ? Ventana(e.m, 3, 10) : kOmite;
}

Lectura LeeTload(const Entrada& e)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const QString c = Caracter(e.m, i + 1);
        const uint32_t byte = c.isEmpty() ? 0 : (c.at(0).unicode() & 0xFF);
        bits |= byte << (8 * i);
    }
    return FormatoGeneral(static_cast<int32_t>(bits) / 100000.0);
}

Lectura LeeIshid(const Entrada& e)
{
    const long segundos = std::lround(std::nearbyint(e.hora.msecsSinceStartOfDay() / 1000.0));
    if (!Es(Medio(e.m, 1, 2), "E2") || segundos % 600 > 3)
        return kOmite;
    const QString t = Medio(e.m, 3, 5);
    if (!EsNumero(t))
        return kNoEsNumero;
    if (CortaNumero(e.m, 3, 5))
        return NoCabe{t, 5};
    return FormatoGeneral(Numero(t) / 10);
}

Lectura LeeLfpeak(const Entrada& e, int comasMinimas)
{
    const QStringList partes = e.m.split(u',');
    if (partes.size() - 1 < comasMinimas)
        return kOmite;
    return partes.at(1);
}

Lectura LeeKsco(const Entrada& e, const char* eje)
{
    const qsizetype p = Posicion(e.m, QLatin1String(eje));
    if (p < 1)
        return kOmite;
    return Ventana(e.m, p + 2, 9);
}

// ---- Rules that read further messages.

// Applies 'regla' to the first message and then to every message still waiting.
void CadaMensaje(const QString& m, ColaMensajes& cola, ResultadoLectura& r, Lectura (*regla)(const QString&))
{
    QString actual = m;
    for (;;) {
        Entrega(r, actual, regla(actual), Clase::Numero);
        if (!cola.quedan())
            return;
        actual = cola.siguiente();
    }
}

void LeeSerieDp(const QString& m, ColaMensajes& cola, ResultadoLectura& r)
{
    CadaMensaje(m, cola, r, [](const QString& x) -> Lectura {
        return Es(Medio(x, 1, 3), "Y02") ? Ventana(x, 10, 9) : kOmite;
    });
}

// ---- Multiplexer rules.

// Leading hexadecimal digits of a text, 0 when there are none.
uint32_t Hexadecimal(const QString& t)
{
    uint32_t v = 0;
    for (QChar c : t) {
        const int d = (c >= u'0' && c <= u'9')                       ? c.unicode() - '0'
                      : (c.toUpper() >= u'A' && c.toUpper() <= u'F') ? c.toUpper().unicode() - 'A' + 10
                                                                     : -1;
        if (d < 0)
            break;
        v = v * 16 + uint32_t(d);
    }
    return v;
}

// Characters 4-11 must be eight hexadecimal digits of a finite number.
std::optional<QString> ValorHx1(const QString& m)
{
    const QString hex = Medio(m, 4, 8);
    const auto esHex = [](QChar c) { return QStringView(u"0123456789abcdefABCDEF").contains(c); };
    if (hex.size() != 8 || !std::all_of(hex.begin(), hex.end(), esHex))
        return std::nullopt;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= (Hexadecimal(hex.mid(2 * i, 2)) & 0xFF) << (8 * i);
    const float v = std::bit_cast<float>(bits);
    if (!std::isfinite(v))
        return std::nullopt;
    return (v < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           FormatoNumero(std::fabs(double(v)), QStringLiteral("0000.0000"));
}

// The input of a character of the input column within a group of four: 1 to 4, 0 for none.
int Entrada4(const QString& c, const char* grupo3)
{
    const char* const grupos[] = {"013", "457", grupo3, "<=?"};
    if (c.size() != 1)
        return 0;
    for (int i = 0; i < 4; ++i)
        if (QLatin1String(grupos[i]).contains(c.at(0)))
            return i + 1;
    return 0;
}

int CanalMig1(const QString& m)
{
    const QString bloque = Caracter(m, 3);
    if (Es(bloque, "0"))
        return Entrada4(Caracter(m, 7), "89;");
    if (Es(bloque, "1")) {
        const int c = Entrada4(Caracter(m, 7), "89:");
        return c == 0 ? 0 : 4 + c;
    }
    return 0;
}

int CanalMux40(const QString& m)
{
    const QString d = Caracter(m, 2);
    const int n = int(Numero(Caracter(m, 3)));
    const QChar letra = d.isEmpty() ? QChar() : d.at(0);
    const bool digito = letra >= u'1' && letra <= u'9';
    if (Es(Caracter(m, 4), "0")) {
        if (digito)
            return 2 * (letra.unicode() - '1') + n + 1;
        if (letra == u'A')
            return 19 + n;
        if (letra == u'B')
            return 21 + n;
        if (letra == u'C')
            return 23 + n;
        return 0;
    }
    const int c = Entrada4(Caracter(m, 7), "89;");
    if (digito)
        return 8 * (letra.unicode() - '1') + 4 * n + c;
    if (letra == u'A')
        return 72 + 4 * n + c;
    if (letra == u'B')
        return 80 + 4 * n + c;
    if (letra == u'C')
        return 88 + 4 * n + c;
    return 0;
}

QVector<Pieza> Una(const QString& canal, const QString& valor)
{
    return {Pieza{canal, valor}};
}

QVector<Pieza> Una(const QString& canal, const std::optional<QString>& valor)
{
    return {Pieza{canal, valor.value_or(QString()), false, !valor}};
}

QVector<Pieza> Una(const QString& canal, const Lectura& valor)
{
    if (const auto* c = std::get_if<NoCabe>(&valor))
        return {Pieza{canal, c->valor, false, false, c->largo}};
    return Una(canal, QString(std::get<QString>(valor)));
}

QVector<Pieza> LeeFocus(const Entrada& e, qsizetype desplazSegundo, const QString& canal)
{
    const qsizetype p = Posicion(e.m, QStringLiteral("Nm"));
    if (p < 1)
        return {};
    QVector<Pieza> r = Una(canal, Ventana(e.m, p - 5, 5));
    r += Una(canal, Ventana(e.m, p + desplazSegundo, 8));
    return r;
}

QVector<Pieza> LeeSylvac(const Entrada& e)
{
    const qsizetype p = Posicion(e.m, QStringLiteral("V"));
    if (p < 1)
        return Una(QString(), QString());
    const Lectura valor =
        Es(Caracter(e.m, p + 13), "+") ? Ventana(e.m, p + 14, 12) : Ventana(e.m, p + 13, 13);
    return Una(u'0' + Caracter(e.m, p + 1), valor);
}

QVector<Pieza> LeeMux10(const Entrada& e)
{
    return Una(Tramo(e.m, 1, 2), Es(Caracter(e.m, 4), "+") ? Medio(e.m, 5) : Medio(e.m, 4));
}

QVector<Pieza> LeeMig2(const Entrada& e)
{
    return Una(DosDigitos(Numero(Caracter(e.m, 1))), Ventana(e.m, 3, 8));
}

QVector<Pieza> LeeMig1(const Entrada& e)
{
    return Una(DosDigitos(CanalMig1(e.m)), Ventana(e.m, 10, 8));
}

QVector<Pieza> LeeMux40(const Entrada& e)
{
    return Una(DosDigitos(CanalMux40(e.m)), Ventana(e.m, 10, 8));
}

QVector<Pieza> LeeMx8(const Entrada& e)
{
    return Una(Tramo(e.m, 1, 2), Medio(e.m, 4));
}

using Lector = std::variant<Simple, Continuo, Multiplexor>;

struct Dispositivo
{
    const char* codigo;
    Lector lector;
};

// Every known device code and its rule.
const Dispositivo kDispositivos[] = {
    // Single-message devices.
    {"EQ4HP", Simple{LeeEntero, Clase::Lectura}},
    {"FOWLE", Simple{LeeEntero, Clase::Lectura}},
    {"PRECI", Simple{LeeEntero, Clase::Lectura}},
    {"PSION", Simple{[](const Entrada& e) -> Lectura { return QuitaCaracter(e.m, 17); }, Clase::Lectura}},
    {"OHAUG", Simple{[](const Entrada& e) -> Lectura { return Ventana(e.m, 1, 9); }}},
    {"OHAU2", Simple{[](const Entrada& e) -> Lectura { return Recorta(e.m); }, Clase::Lectura}},
    {"AB520", Simple{[](const Entrada& e) -> Lectura { return Medio(e.m, 2); }}},
    {"SARE2", Simple{[](const Entrada& e) -> Lectura { return Ventana(e.m, 10, 10); }}},
    {"ARITE", Simple{[](const Entrada& e) -> Lectura { return Ventana(e.m, 14, 8); }}},
    {"RTDIG", Simple{[](const Entrada& e) -> Lectura { return Ventana(e.m, 18, 7); }}},
    {"MARP1", Simple{[](const Entrada& e) -> Lectura { return Ventana(e.m, 19, 8); }}},
    {"SAR81", Simple{LeeSar81}},
    {"SARMC", Simple{LeeSar81}},
    {"XRITE", Simple{[](const Entrada& e) -> Lectura { return Ventana(e.m, 4, 7); }}},
    {"TLOAD", Simple{LeeTload, Clase::Numero, true}},
    {"ISHID", Simple{LeeIshid}},
    {"METBD",
     Simple{[](const Entrada& e) { return Numero(e.m) > 0 ? Lectura(e.m) : kOmite; }, Clase::Lectura}},
    {"PHARM",
     Simple{[](const Entrada& e) { return Numero(Tramo(e.m, 1, 5)) > 0 ? Ventana(e.m, 6, 8) : kOmite; }}},
    {"AFIII", Simple{[](const Entrada& e) {
         const QString c = Caracter(e.m, 1);
         return Es(c, "P") || Es(c, "V") || Es(c, " ") ? Ventana(e.m, 2, 6) : kOmite;
     }}},
    {"BARC1", Simple{[](const Entrada& e) {
                         return e.m.contains(QLatin1String("TT=")) || e.m.contains(QLatin1String("C39"))
                                    ? kOmite
                                    : Lectura(e.m);
                     },
                     Clase::Lectura}},
    {"QC300", Simple{LeeQc300}},
    {"QCIII", Simple{LeeQc300}},
    {"CHYJL", Simple{[](const Entrada& e) {
         return Es(Recorta(Medio(e.m, 11, 2).toUpper()), "G") ? Recortada(Ventana(e.m, 1, 10)) : kOmite;
     }}},
    {"ST7DR", Simple{[](const Entrada& e) {
         const QString c = Caracter(e.m, 1);
         return Es(c, "X") || Es(c, "Y") ? Ventana(e.m, 2, 11) : kOmite;
     }}},
    {"DXD", Simple{LeeDxd}},
    {"DXD2", Simple{[](const Entrada& e) -> Lectura {
         const Lectura psi = LeeDxdTexto(e.m);
         const auto* t = std::get_if<QString>(&psi);
         const auto* cortado = std::get_if<NoCabe>(&psi);
         if (!t && !cortado)
             return kOmite;
         if (!EsNumero(t ? *t : cortado->valor))
             return kNoEsNumero;
         if (cortado)
             return psi;
         return FormatoGeneral(Numero(*t) / 14.696 * 760 / 25.4);
     }}},
    {"LFPEAK", Simple{[](const Entrada& e) { return LeeLfpeak(e, 2); }}},
    {"LFPLUS", Simple{[](const Entrada& e) { return LeeLfpeak(e, 4); }}},
    {"PANA1",
     Simple{[](const Entrada& e) { return Pana(e.m, 11, 8, Recorta(Medio(e.m, 22, 4)).toUpper()); }}},
    {"PANA2", Simple{[](const Entrada& e) { return Pana(e.m, 14, 7, Medio(e.m, 22, 2)); }}},
    {"PANA3", Simple{[](const Entrada& e) { return Pana(e.m, 25, 7, Medio(e.m, 38, 2)); }}},
    {"METPM", Simple{[](const Entrada& e) {
         const qsizetype p = Posicion(e.m, QStringLiteral("S  "));
         return p < 1 ? kOmite : Ventana(e.m, p + 3, 9);
     }}},
    {"MSICS", Simple{[](const Entrada& e) {
         const qsizetype p = Posicion(e.m, QStringLiteral("S S"));
         return p < 1 ? kOmite : Ventana(e.m, p + 4, 10);
     }}},
    {"T8530", Simple{[](const Entrada& e) {
         QString t = Medio(e.m, 2, 8);
         const qsizetype coma = t.indexOf(u',');
         if (coma >= 0)
             t[coma] = u'.';
         if (Numero(t) <= 0)
             return kOmite;
         return CortaNumero(e.m, 2, 8) ? Lectura(NoCabe{t, 8}) : Lectura(t);
     }}},
    {"KSCOX", Simple{[](const Entrada& e) { return LeeKsco(e, "X"); }}},
    {"KSCOY", Simple{[](const Entrada& e) { return LeeKsco(e, "Y"); }}},
    {"KSCOZ", Simple{[](const Entrada& e) { return LeeKsco(e, "Z"); }}},
    {"DMYTE", Simple{[](const Entrada&) { return Lectura(kOmite); }}},
    {"METDP", Simple{[](const Entrada&) { return Lectura(kOmite); }}},
    {"MUXBT", Simple{[](const Entrada&) { return Lectura(kOmite); }}},
    {"TP844", Simple{[](const Entrada&) { return Lectura(kOmite); }}},

    // Devices that read further messages.
    {"AND", Continuo{[](const QString& m, ColaMensajes& cola, ResultadoLectura& r) {
         const QString dato = cola.siguiente();
         if (!Es(m, "OL"))
             Entrega(r, dato, QStringList{dato}, Clase::Lectura);
     }}},
    {"PEL10", Continuo{[](const QString& m, ColaMensajes& cola, ResultadoLectura& r) {
         QString actual = m;
         while (Es(Medio(actual, 2, 2), "00"))
             actual = cola.siguiente();
         Entrega(r, actual, QStringList{Medio(actual, 2)}, Clase::Numero);
     }}},
    {"DL-10", Continuo{[](const QString& m, ColaMensajes& cola, ResultadoLectura& r) {
         QString actual = m;
         for (;;) {
             const QString c = Caracter(actual, 1);
             if (Es(c, "8") || Es(c, "9")) {
                 r.cierraPuerto = true;
                 return;
             }
             Entrega(r, actual, Ventana(actual, 1, 8), Clase::Numero);
             if (!cola.quedan())
                 return;
             actual = cola.siguiente();
         }
     }}},
    {"DP3DX", Continuo{LeeSerieDp}},
    {"DP7", Continuo{LeeSerieDp}},
    {"QMATE", Continuo{[](const QString& m, ColaMensajes& cola, ResultadoLectura& r) {
         CadaMensaje(m, cola, r, [](const QString& x) -> Lectura {
             return Es(Caracter(x, 2), " ") ? Ventana(x, 20, 10) : kOmite;
         });
     }}},

    // Multiplexers.
    {"GPORT", Multiplexor{[](const Entrada& e) -> QVector<Pieza> {
                              const qsizetype p = Posicion(e.m, QStringLiteral(","));
                              if (p < 1)
                                  return {Pieza{{}, e.m, true}};
                              return Una(Medio(e.m, p + 1, 2), Medio(e.m, 1, p - 1));
                          },
                          Comparacion::Numerica}},
    {"MUX10", Multiplexor{LeeMux10, Comparacion::Numerica}},
    {"DP1HS", Multiplexor{LeeMux10, Comparacion::Numerica}},
    {"DMX2B", Multiplexor{LeeMux10, Comparacion::Numerica}},
    {"DMX2C", Multiplexor{LeeMux10, Comparacion::Numerica}},
    {"VERSA", Multiplexor{LeeMux10, Comparacion::Numerica}},
    {"MX8", Multiplexor{LeeMx8, Comparacion::Texto}},
    {"MX8DL", Multiplexor{LeeMx8, Comparacion::Texto}},
    {"MX8N", Multiplexor{[](const Entrada& e) {
                             // The number of any text, 0 when there is none; not of line noise.
                             const QString t = Medio(e.m, 4);
                             return Una(Tramo(e.m, 1, 2), Valida(t, Clase::Campo)
                                                              ? std::optional(FormatoGeneral(Numero(t)))
                                                              : std::nullopt);
                         },
                         Comparacion::Texto}},
    {"HX1", Multiplexor{[](const Entrada& e) { return Una(Tramo(e.m, 1, 2), ValorHx1(e.m)); },
                        Comparacion::Numerica}},
    {"SYLMUX", Multiplexor{LeeSylvac, Comparacion::Numerica}},
    {"SYLSWI", Multiplexor{LeeSylvac, Comparacion::Numerica}},
    {"FOCUS", Multiplexor{[](const Entrada& e) {
                              const qsizetype p = Posicion(e.m, QStringLiteral("Nm"));
                              return LeeFocus(e, 32, DosDigitos(Numero(Medio(e.m, p + 18, 2))));
                          },
                          Comparacion::Numerica}},
    {"FOCUG", Multiplexor{[](const Entrada& e) {
                              const qsizetype q = Posicion(e.m, QStringLiteral("Canal"));
                              return LeeFocus(e, 24,
                                              q < 1 ? QString() : DosDigitos(Numero(Medio(e.m, q + 9, 2))));
                          },
                          Comparacion::Numerica}},
    {"MIRAN", Multiplexor{[](const Entrada& e) -> QVector<Pieza> {
                              const qsizetype q = Posicion(e.m, QStringLiteral("*STRT"));
                              const qsizetype p = Posicion(e.m, QStringLiteral("*CONC"));
                              if (p < 1)
                                  return {};
                              return Una(DosDigitos(Numero(Medio(e.m, q + 6, 2))), Ventana(e.m, p + 11, 8));
                          },
                          Comparacion::Numerica}},
    {"MIG-1", Multiplexor{LeeMig1, Comparacion::Numerica}},
    {"MIG-2", Multiplexor{LeeMig2, Comparacion::Numerica}},
    {"MX110", Multiplexor{LeeMig2, Comparacion::Numerica}},
    {"MX200", Multiplexor{LeeMig2, Comparacion::Numerica}},
    {"MUX40", Multiplexor{LeeMux40, Comparacion::Numerica}},
    {"TODLR", Multiplexor{[](const Entrada& e) -> QVector<Pieza> {
                              const qsizetype p = Posicion(e.m.toUpper(), QStringLiteral("NET"));
                              if (p < 1)
                                  return {};
                              return Una(DosDigitos(e.estado.PuertoActual), Ventana(e.m, p + 3, 7));
                          },
                          Comparacion::Numerica}},
    {"TDLRF",
     Multiplexor{[](const Entrada& e) { return Una(DosDigitos(e.estado.PuertoActual), Ventana(e.m, 1, 5)); },
                 Comparacion::Numerica}},
};

const Dispositivo* BuscaDispositivo(const QString& codigo)
{
    const auto it = std::find_if(std::begin(kDispositivos), std::end(kDispositivos),
                                 [&](const Dispositivo& d) { return codigo == QLatin1String(d.codigo); });
    return it == std::end(kDispositivos) ? nullptr : it;
}

bool MismoCanal(const QString& instrumento, const QString& mensaje, Comparacion comparacion)
{
    if (comparacion == Comparacion::Numerica)
        return Numero(instrumento) == Numero(mensaje);
    return Recorta(instrumento) == Recorta(mensaje);
}

// Only the values of the instrument's channel are checked and written.
void EscribeMultiplexor(const Multiplexor& mux, const Entrada& e, ResultadoLectura& r)
{
    const QString canalInstrumento = CanalInstrumento(e.estado.ConexActual);
    QStringList valores;
    bool noEsNumero = false;
    int noCabe = 0;
    for (const Pieza& pieza : mux.lee(e)) {
        QString valor = pieza.valor;
        if (!pieza.sinCanal) {
            const QString texto = pieza.canal + pieza.valor;
            const QString canal = texto.left(2);
            if (!Recorta(canalInstrumento).isEmpty() && !MismoCanal(canalInstrumento, canal, mux.comparacion))
                continue;
            valor = texto.mid(2);
        }
        noEsNumero = noEsNumero || pieza.noEsNumero;
        if (noCabe == 0)
            noCabe = pieza.noCabe;
        valores.append(valor);
    }
    if (noEsNumero)
        Rechaza(r, e.m);
    else
        Entrega(r, e.m, valores, Clase::Numero, false, noCabe);
}

void DecodificaTabla(const QString& m, const QVector<EntradaTablaCampos>& tabla, ResultadoLectura& r)
{
    QStringList valores;
    int noCabe = 0;
    for (const EntradaTablaCampos& c : tabla) {
        const qsizetype p = c.marca.isEmpty() ? 1 : Posicion(m, c.marca);
        if (p < 1)
            continue;
        const qsizetype desde = p + c.marca.size() + c.desplaz - 1;
        if (noCabe == 0 && CortaNumero(m, desde, c.longitud))
            noCabe = c.longitud;
        valores.append(Medio(m, desde, c.longitud));
    }
    Entrega(r, m, valores, Clase::Campo, false, noCabe);
}

} // namespace

QStringList CodigosDispositivos()
{
    QStringList codigos;
    for (const Dispositivo& d : kDispositivos)
        codigos.append(QLatin1String(d.codigo));
    return codigos;
}

QString CodigoDispositivo(const QString& conexActual)
{
    return Recorta(conexActual.left(8));
}

QString CanalInstrumento(const QString& conexActual)
{
    return Medio(conexActual, 10, 2);
}

QString QuitaCaracter(const QString& texto, int codigo)
{
    QString r = texto;
    r.removeIf([codigo](QChar c) { return c.unicode() == codigo; });
    return r;
}

ErrorArchivo LeeTablaCampos(const QString& ruta, QVector<EntradaTablaCampos>& tabla)
{
    if (!QFileInfo(ruta).isFile())
        return {kErrNoEncontrado, QStringLiteral("File not found: ") + ruta};
    QString contenido;
    const ResultadoArchivo leido = LeeArchivoAnsi(ruta, contenido);
    if (!leido.ok)
        return {kErrAcceso,
                QStringLiteral("Path/File access error: ") + ruta + QStringLiteral(": ") + leido.error};

    // Blank lines after the last entry do not start another one; a final empty field stays.
    qsizetype fin = contenido.size();
    while (fin > 0 && (contenido.at(fin - 1).isSpace()))
        --fin;
    contenido.truncate(fin);
    if (contenido.endsWith(u','))
        contenido.append(u'\n');

    const ErrorArchivo falta{kErrFinDeArchivo, QStringLiteral("Input past end of file: ") + ruta};
    LectorCampos lector(contenido);
    QString campo;
    if (!lector.siguienteCampo(campo)) // the title
        return falta;
    tabla.clear();

    // A numeric field: empty reads as 0; text that is not a number is a type mismatch.
    auto entero = [&](int& valor) -> std::optional<ErrorArchivo> {
        if (!lector.siguienteCampo(campo))
            return falta;
        const QString t = campo.trimmed();
        bool ok = t.isEmpty();
        const double v = ok ? 0.0 : t.toDouble(&ok);
        if (!ok || std::fabs(v) > 32767.5)
            return ErrorArchivo{kErrTipo, QStringLiteral("Type mismatch: ") + ruta + QStringLiteral(": \"") +
                                              campo + QStringLiteral("\"")};
        valor = int(std::nearbyint(v));
        return std::nullopt;
    };

    while (!lector.alFinal()) {
        EntradaTablaCampos e;
        if (!lector.siguienteCampo(e.marca))
            return falta;
        if (auto error = entero(e.desplaz))
            return *error;
        if (auto error = entero(e.longitud))
            return *error;
        if (!lector.siguienteCampo(e.descripcion))
            return falta;
        tabla.append(e);
    }
    return {};
}

ResultadoLectura LeeInstrumento(const EstadoAdquisicion& estado, const QStringList& mensajes,
                                const QTime& hora)
{
    ResultadoLectura r;
    ColaMensajes cola(mensajes);
    const QString m = cola.siguiente();
    const Entrada e{m, estado, hora};

    if (!m.isEmpty()) {
        if (estado.ModoTabla.trimmed() == u"S") {
            DecodificaTabla(m, estado.TablaCampos, r);
        } else if (const Dispositivo* d = BuscaDispositivo(CodigoDispositivo(estado.ConexActual))) {
            if (const auto* s = std::get_if<Simple>(&d->lector)) {
                Entrega(r, m, s->lee(e), s->clase, s->columnaUno);
            } else if (const auto* c = std::get_if<Continuo>(&d->lector)) {
                c->lee(m, cola, r);
            } else {
                EscribeMultiplexor(std::get<Multiplexor>(d->lector), e, r);
            }
        } else {
            Entrega(r, m, QStringList{Medio(m, std::max(1, estado.ColInicio))}, Clase::Lectura);
        }
    }
    r.mensajesUsados = cola.usados();
    return r;
}

} // namespace kem
