#pragma once

#include <QString>
#include <vector>

namespace kem {

// The user-interface texts: Textos(section, entry, language), languages from 1.
class TablaTextos
{
public:
    TablaTextos() = default;
    TablaTextos(int secciones, int entradas, int idiomas); // highest section, highest entry, count
    TablaTextos(const TablaTextos&) = default;
    TablaTextos(TablaTextos&&) = default;
    TablaTextos& operator=(const TablaTextos&) = default;
    TablaTextos& operator=(TablaTextos&&) = default;
    ~TablaTextos(); // stops being the installed table

    int maxSeccion() const { return maxSeccion_; }
    int maxEntrada() const { return maxEntrada_; }
    int idiomas() const { return idiomas_; }
    bool vacia() const { return celdas_.empty(); }

    // Empty text outside the table.
    QString texto(int seccion, int entrada, int idioma) const;
    bool pon(int seccion, int entrada, int idioma, const QString& texto);

private:
    qsizetype indice(int seccion, int entrada, int idioma) const;

    int maxSeccion_ = -1;
    int maxEntrada_ = -1;
    int idiomas_ = 0;
    std::vector<QString> celdas_;
};

struct ResultadoTextos
{
    enum Estado
    {
        Ok,
        NoSeLee,
        SeccionIncorrecta,
        Invalido
    };
    Estado estado = Ok;
    QString mensaje; // the text to show the user when not Ok
};

// Loads the texts file; fills tabla and idiomaActual only when the whole file is valid.
ResultadoTextos CargaTextos(const QString& ruta, TablaTextos& tabla, int& idiomaActual);
// Same, from text already read (ruta only names it in messages).
ResultadoTextos CargaTextosDe(const QString& contenido, const QString& ruta, TablaTextos& tabla,
                              int& idiomaActual);

// The texts of the running program: Texto(s, e) = Textos(s, e, IdiomaActual).
void InstalaTextos(const TablaTextos* tabla, int idiomaActual);

// Loads Qt's own translations (standard buttons and dialogs) for the interface's language:
// 1 Spanish, any other English, Qt's own. False when Spanish was asked and its file is missing.
bool InstalaTraduccionesQt(int idioma);
QString Texto(int seccion, int entrada);
int IdiomaTextos();

} // namespace kem
