#include "CapturaHoja.h"

#include "BaseDatos.h"
#include "CapturaSerie.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "HojaEstudio.h"
#include "RejillaHoja.h"

#include <QCoreApplication>

namespace kem {

namespace {

const QString& NombreCaptura()
{
    static const QString nombre = QStringLiteral("CapturaSerie");
    return nombre;
}

} // namespace

CapturaSerie* CapturaDeHoja(HojaEstudio& hoja)
{
    return hoja.findChild<CapturaSerie*>(NombreCaptura(), Qt::FindDirectChildrenOnly);
}

QString AbrePuertoHoja(HojaEstudio& hoja, const QString& conexion, int puerto)
{
    if (conexion.trimmed().isEmpty()) {
        // Readings are typed: the port of the previous instrument is closed and the shared state
        // no longer names a connection.
        if (CapturaSerie* captura = CapturaDeHoja(hoja))
            captura->Cierra();
        Adquisicion().ConexActual.clear();
        return Texto(0, 19);
    }
    CapturaSerie* captura = CapturaDeHoja(hoja);
    if (!captura) {
        const EstadoGlobal& g = hoja.estado();
        captura = new CapturaSerie(AbreBaseDatos(g.CadenaConexion), g.RutaPrograma,
                                   g.RutaConfig + QLatin1String(kArchivoPuertos), &hoja);
        captura->setObjectName(NombreCaptura());
        captura->PonAvisador([&hoja](const CapturaSerie::Aviso& a) {
            const QMessageBox::StandardButtons botones =
                a.conCancelar ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
            return Dialogos::Muestra(&hoja, a.texto, a.icono, botones) != QMessageBox::Cancel;
        });
        captura->PonEscritor(
            [&hoja](const EscrituraLectura& w) { hoja.RecibeLectura(w.valor, w.columnaUno); });
        QObject::connect(captura, &CapturaSerie::finPrograma, qApp, [] { QCoreApplication::exit(0); });
        QObject::connect(captura, &CapturaSerie::rechazosCambiaron, &hoja, &HojaEstudio::PonRechazosCaptura);
        QObject::connect(&hoja, &HojaEstudio::instrumentoCambiado, captura, &CapturaSerie::NuevaSesion);
        QObject::connect(&hoja, &QDialog::finished, captura, &CapturaSerie::Cierra);
    }
    return captura->AbrePuerto(conexion, puerto);
}

void InstalaCapturaHoja()
{
    HojaEstudio::PonAbridorPuerto(&AbrePuertoHoja);
}

} // namespace kem
