#pragma once

#include "ArchivosV2.h"
#include "VentanaImportacion.h"

class QGroupBox;

namespace kem {

// Reads the fixed-width files of version 2.x: instruments, R&R studies, calibrations and (a hidden
// button) connection profiles; each record adds or overwrites the record of its key.
class KemConv : public VentanaImportacion
{
    Q_OBJECT
public:
    KemConv(EstadoGlobal& estado, QWidget* padre = nullptr);

    QLabel* Label1;
    QPushButton* CmdInst;
    QPushButton* cmdEstu;
    QPushButton* cmdCali;
    QPushButton* CmdCone; // hidden
    QLabel* LblInst;
    QLabel* lblEstu;
    QLabel* lblCali;
    QLabel* lblCone;

    void CmdInst_Click() { convierte(ArchivoV2::Inst, QStringLiteral("cmdInst_Click"), LblInst); }
    void cmdEstu_Click() { convierte(ArchivoV2::Estu, QStringLiteral("cmdEstu_Click"), lblEstu); }
    void cmdCali_Click() { convierte(ArchivoV2::Cali, QStringLiteral("cmdCali_Click"), lblCali); }
    void CmdCone_Click() { convierte(ArchivoV2::Perfiles, QStringLiteral("cmdCone_Click"), lblCone); }

private:
    QGroupBox* marco(int texto, QPushButton*& boton, const char* nombreBoton, QLabel*& etiqueta,
                     const char* nombreEtiqueta, void (KemConv::*accion)());
    void convierte(ArchivoV2 archivo, const QString& rutina, QLabel* etiqueta);
    void importa(const DisenoV2& diseno, const QString& rutina, QLabel* etiqueta);
};

} // namespace kem
