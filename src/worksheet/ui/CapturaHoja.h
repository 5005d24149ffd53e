#pragma once

#include <QString>

namespace kem {

class CapturaSerie;
class HojaEstudio;

// Readings from instruments into the worksheets: installs the port opener of the worksheet
// frame. Each worksheet gets one serial capture, a child of the worksheet, so closing the
// worksheet closes its port.
void InstalaCapturaHoja();

// Opens the port of the worksheet's instrument and returns the capture label text.
QString AbrePuertoHoja(HojaEstudio& hoja, const QString& conexion, int puerto);

// The capture of a worksheet, or null before its first instrument with a connection.
CapturaSerie* CapturaDeHoja(HojaEstudio& hoja);

} // namespace kem
