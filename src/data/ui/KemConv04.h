#pragma once

#include "Importacion.h"
#include "VentanaImportacion.h"

#include <array>
#include <functional>

class QRadioButton;

namespace kem {

// Imports a KEM.MDB (3.x, 2002), KEM2004.MDB or KEM2018.MDB (Windows edition) table by table.
class KemConv04 : public VentanaImportacion
{
    Q_OBJECT
public:
    KemConv04(EstadoGlobal& estado, QWidget* padre = nullptr);

    std::array<QRadioButton*, 4> optVer{}; // 1 to 3
    QLabel* Label1;
    QPushButton* CmdConv;
    QLabel* LblProceso;
    QLabel* LblClave;

    void optVer_Click(int indice);
    void CmdConv_Click();

    // Tests open their own source instead of the Access file.
    using AbridorFuente = std::function<std::unique_ptr<FuenteImportacion>(const QString& archivo)>;
    static void PonAbridorFuente(AbridorFuente abridor);

private:
    void importa();
    void muestraResumen(const ResumenImportacion& r);
    VersionOrigen version_ = VersionOrigen::V3x;
};

} // namespace kem
