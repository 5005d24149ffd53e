#pragma once

// The built language texts installed for the tests of one program (Spanish unless told).
#include "Textos.h"

#include "CarpetaPrueba.h"

inline bool InstalaTextosPrueba(kem::TablaTextos& tabla, int idioma = 1)
{
    CarpetaPrueba carpeta;
    carpeta.idioma(idioma);
    int leido = idioma;
    if (kem::CargaTextos(carpeta.vdk() + QStringLiteral("ZnLang.VDK"), tabla, leido).estado !=
        kem::ResultadoTextos::Ok)
        return false;
    kem::InstalaTextos(&tabla, leido);
    return true;
}
