#pragma once

#include "Colores.h"
#include "OpcionesImpresion.h"
#include "Textos.h"

#include <QString>

namespace kem {

// The shared state of a run of Kem2018: one object, filled at start-up.
struct EstadoGlobal
{
    QString RutaPrograma;   // program folder, ends in "/"
    QString RutaConfig;     // RutaPrograma + "Vdk/", or the per-user settings folder when installed
    QString RutaReportes;   // RutaPrograma + "CrystalRPT/"
    QString RutaBaseLocal;  // where the first run puts the local database
    bool Instalado = false; // read-only program folder: settings and database per user

    int IdiomaActual = 1;
    TablaTextos Textos;

    QString ClaveBD;
    QString ClaveLectura;
    QString ClaveEscritura;

    QString TipoConexion; // "JET4" (local SQLite) or "SQLSERVER" (PostgreSQL)
    QString RutaBD;
    QString ServidorSQL;
    QString CatalogoSQL;
    QString UsuarioSQL;
    QString CadenaConexion; // never shown or logged

    QString NombreEmpresa;
    QString NivelAcceso; // "W", "R" or empty
    QString ModoHoja;    // "Alta", "Cambio", "Consulta"

    QString ClaveActual;
    int ColumnaActual = 0;

    QString NombreReporte; // listing template chosen from the menu

    int TipoImpresion = 0;
    OpcionesImpresion OpcImpresion;

    QString BaseCriterio = QStringLiteral("TOL");
    int JuegoColor = 2;       // chart colour set of the worksheet opened last
    FuenteGrafica FuenteGraf; // chart font
};

// The one state object of the running program.
EstadoGlobal& Global();

} // namespace kem
