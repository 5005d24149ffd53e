/*
 * Holds the interface texts in a flat three-index table, and publishes one table and one language
 * through two file-level globals. CargaTextos reads the file as ANSI and passes it to
 * CargaTextosDe, which parses into a new table and moves it to the caller only after the whole
 * text has parsed. The caller then hands its address to InstalaTextos, after which Texto reads
 * from it; an installed table's destructor clears the global pointer.
 */
#include "Textos.h"

#include "ArchivoAnsi.h"
#include "LectorCampos.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kem {

namespace {
// Limits that keep a damaged header from asking for an absurd table.
constexpr int kMaxSecciones = 1000;
constexpr int kMaxEntradas = 10000;
constexpr int kMaxIdiomas = 50;

// Not owned: the installed table must outlive its use by Texto.
const TablaTextos* g_tabla = nullptr;
int g_idioma = 1;
} // namespace

TablaTextos::TablaTextos(int secciones, int entradas, int idiomas)
    : maxSeccion_(secciones), maxEntrada_(entradas), idiomas_(idiomas)
{
    // Each dimension has one extra slot, since sections and entries run from 0 and languages from
    // 1. For example, 2 sections, 3 entries and 2 languages need 3 x 4 x 3 = 36 cells.
    celdas_.resize(size_t(secciones + 1) * size_t(entradas + 1) * size_t(idiomas + 1));
}

TablaTextos::~TablaTextos()
{
    if (g_tabla == this)
        g_tabla = nullptr;
}

qsizetype TablaTextos::indice(int seccion, int entrada, int idioma) const
{
    if (seccion < 0 || seccion > maxSeccion_ || entrada < 0 || entrada > maxEntrada_ || idioma < 0 ||
        idioma > idiomas_)
        return -1;
    // The language varies fastest: (1, 2, 1) with highest entry 3 and 2 languages is (1 x 4 + 2) x
    // 3 + 1 = 19.
    return (qsizetype(seccion) * (maxEntrada_ + 1) + entrada) * (idiomas_ + 1) + idioma;
}

QString TablaTextos::texto(int seccion, int entrada, int idioma) const
{
    qsizetype i = indice(seccion, entrada, idioma);
    return i < 0 ? QString() : celdas_[size_t(i)];
}

bool TablaTextos::pon(int seccion, int entrada, int idioma, const QString& texto)
{
    qsizetype i = indice(seccion, entrada, idioma);
    if (i < 0)
        return false;
    celdas_[size_t(i)] = texto;
    return true;
}

ResultadoTextos CargaTextos(const QString& ruta, TablaTextos& tabla, int& idiomaActual)
{
    QString contenido;
    ResultadoArchivo r = LeeArchivoAnsi(ruta, contenido);
    if (!r.ok)
        return {ResultadoTextos::NoSeLee, ruta + QStringLiteral("\n\n") + r.error};
    return CargaTextosDe(contenido, ruta, tabla, idiomaActual);
}

ResultadoTextos CargaTextosDe(const QString& contenido, const QString& ruta, TablaTextos& tabla,
                              int& idiomaActual)
{
    auto invalido = [&](const QString& porque) {
        return ResultadoTextos{ResultadoTextos::Invalido, ruta + QStringLiteral(" Incorrecto\n\n") + porque};
    };

    LectorCampos lector(contenido);
    int idioma = 0, s = 0, e = 0, l = 0;
    // The header holds four integers: the current language, the highest section, the highest entry
    // and the number of languages.
    if (!lector.siguienteEntero(idioma) || !lector.siguienteEntero(s) || !lector.siguienteEntero(e) ||
        !lector.siguienteEntero(l))
        return invalido(QStringLiteral("encabezado: idioma, secciones, entradas, idiomas"));
    if (s < 0 || s > kMaxSecciones || e < 0 || e > kMaxEntradas || l < 1 || l > kMaxIdiomas)
        return invalido(QStringLiteral("encabezado: %1, %2, %3, %4").arg(idioma).arg(s).arg(e).arg(l));
    if (idioma < 1 || idioma > l)
        return invalido(QStringLiteral("idioma actual %1 fuera de 1 a %2").arg(idioma).arg(l));

    TablaTextos nueva(s, e, l);
    // Each section opens with a field holding its own number, in order from 0.
    for (int i = 0; i <= s; ++i) {
        QString campo;
        bool hay = lector.siguienteCampo(campo);
        bool ok = false;
        int numero = campo.trimmed().toInt(&ok);
        if (!hay || !ok || numero != i)
            return {ResultadoTextos::SeccionIncorrecta, ruta + QStringLiteral(" Incorrecto\n\n") +
                                                            QString::number(i) + QStringLiteral(" <> ") +
                                                            campo};

        bool terminada = false;
        // Each entry takes one line per language. A line starting with END closes the section,
        // even in the middle of an entry. The first five characters of each line are skipped:
        // "12345Hola" stores "Hola".
        for (int j = 0; !terminada; ++j) {
            for (int k = 1; k <= l; ++k) {
                QString linea;
                if (!lector.siguienteLinea(linea))
                    return invalido(QStringLiteral("sección %1 sin END").arg(i));
                if (linea.startsWith(QStringLiteral("END"))) {
                    terminada = true;
                    break;
                }
                // The limit is checked only on a text line, so an END straight after entry e is
                // accepted.
                if (j > e)
                    return invalido(QStringLiteral("sección %1: más de %2 entradas").arg(i).arg(e + 1));
                nueva.pon(i, j, k, linea.size() > 5 ? linea.mid(5) : QString());
            }
        }
    }
    // Every earlier return leaves tabla and idiomaActual untouched.
    tabla = std::move(nueva);
    idiomaActual = idioma;
    return {};
}

void InstalaTextos(const TablaTextos* tabla, int idiomaActual)
{
    g_tabla = tabla;
    g_idioma = idiomaActual;
}

QString Texto(int seccion, int entrada)
{
    return g_tabla ? g_tabla->texto(seccion, entrada, g_idioma) : QString();
}

int IdiomaTextos()
{
    return g_idioma;
}

bool InstalaTraduccionesQt(int idioma)
{
    // The one translator installed here is removed and deleted before any new load, so any
    // language other than 1 ends with Qt's built-in English.
    static QTranslator* qt = nullptr;
    if (qt) {
        QCoreApplication::removeTranslator(qt);
        delete qt;
        qt = nullptr;
    }
    if (idioma != 1)
        return true;
    auto* nuevo = new QTranslator;
    if (!nuevo->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete nuevo;
        return false;
    }
    QCoreApplication::installTranslator(nuevo);
    qt = nuevo;
    return true;
}

} // namespace kem
