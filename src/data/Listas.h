#pragma once

#include "Esquema.h"
#include "Filtro.h"

#include <optional>
#include <QDate>
#include <QVector>

namespace kem {

struct ColumnaLista
{
    QString columna; // as in the table
    QString titulo;  // heading
    int anchoTwips;
};

enum class ColoreoLista
{
    Ninguno,
    Resultados,
    Vencimientos
};

// One member of the browser list family.
struct DefinicionLista
{
    QString nombre; // window name ("KemEstu1")
    int seccion;    // language section of the caption (entry 0) and headings
    QString tabla;
    QVector<ColumnaLista> columnas; // shown, in order
    ColoreoLista coloreo = ColoreoLista::Ninguno;
    int entradaTitulo = 0; // the caption's entry in 'seccion'
};

// The lists: KemEstu1, KemBias1, KemStab1, KemCali1, KemLine1, KemTipo1, KemInst1 (headings from the
// language texts in use).
DefinicionLista DefinicionDe(const QString& nombre);

// The condition of the filter boxes: a box takes part when its trimmed text is neither empty nor "%";
// numeric columns compare equal, one character selects values that contain it, a longer text values
// that begin with it.
Filtro FiltroDeCajas(const QStringList& textos, const QVector<const ColumnaEsquema*>& columnas);
// The condition as the user reads it in the count label.
QString TextoDeFiltro(const Filtro& filtro);

// Backgrounds as 0xRRGGBB; none keeps the default.
inline constexpr quint32 kRojoLista = 0xFF5050;
inline constexpr quint32 kAmarilloLista = 0xFFFF50;
inline constexpr quint32 kVerdeLista = 0x50FF50;
// Background of a result cell (R&R list): red above L2, yellow above L1, green above 0; at 0 or below
// unchanged for a method whose 0 is no result (ceroSinColor), green otherwise.
std::optional<quint32> ColorResultado(double x, double limite1, double limite2, bool ceroSinColor);
// Background of a due date: red when past, yellow within 30 days, green later; none for no date.
std::optional<quint32> ColorVencimiento(const QDate& fecha, const QDate& hoy);

} // namespace kem
