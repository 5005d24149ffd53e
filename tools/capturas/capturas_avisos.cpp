// Screenshot of the due-date reminders for the manual, on sample instruments in a throwaway folder.
//   capturas_avisos <output .png>
#include "KemAvisos.h"

#include "VentanasPrueba.h"

#include <cstdio>
#include <QApplication>

using namespace kem;

int main(int argc, char** argv)
{
    // The offscreen platform is forced so the window can be painted and grabbed without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "capturas_avisos <output .png>\n");
        // A missing output path exits with 2, apart from the 1 used for failures.
        return 2;
    }
    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    if (!AbreProgramaPrueba(carpeta, g, db))
        return 1;
    // A fixed day keeps the due dates, and therefore the picture, the same on every run.
    const QDate hoy(2026, 12, 13);
    struct Muestra
    {
        const char *clave, *descripcion, *localizacion;
        int calibracion, kem; // days from today; 999 for none
    };
    const Muestra muestras[] = {
        {"VER-0007", "Calibrador vernier 150 mm", "Metrología", -12, 140},
        {"MIC-0021", "Micrómetro exterior 0-25 mm", "Línea 2, torneado", -3, -3},
        {"IND-0003", "Indicador de carátula 0.01 mm", "Inspección de recibo", 2, 200},
        {"BAL-0102", "Balanza analítica 220 g", "Laboratorio químico", 999, 9},
        {"TOR-0015", "Torquímetro 5-25 N·m", "Ensamble final", 18, 60},
        {"VER-0011", "Calibrador vernier 300 mm", "Metrología", 22, 95},
        {"PIE-0040", "Juego de bloques patrón", "Metrología", 26, 300},
        {"MAN-0008", "Manómetro 0-10 bar", "Línea 1, prensas", 120, 27},
    };
    for (const Muestra& m : muestras) {
        Recordset rs(db, "INST");
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon("INSTCLAVE", m.clave);
        rs.Pon("INSTDESCR", QString::fromUtf8(m.descripcion));
        rs.Pon("INSTLOCAL", QString::fromUtf8(m.localizacion));
        // 999 stores a null date, so BAL-0102 has no calibration date; -12 is twelve days before
        // the fixed day.
        rs.Pon("INSTPRCAL", m.calibracion == 999 ? QVariant() : QVariant(hoy.addDays(m.calibracion)));
        rs.Pon("INSTPRKEM", m.kem == 999 ? QVariant() : QVariant(hoy.addDays(m.kem)));
        rs.Actualiza();
    }
    {
        // The window gets the due list read for the same fixed day that the sample dates were
        // built from.
        KemAvisos w(g, db, LeeVencimientos(db, hoy));
        w.show();
        // Processing events lets the shown window lay itself out before it is grabbed.
        QApplication::processEvents();
        if (!w.grab().save(QString::fromLocal8Bit(argv[1])))
            return 1;
    }
    std::printf("%s\n", argv[1]);
    // Cleanup comes after the window's block, so the window is gone before the test program
    // closes.
    CierraProgramaPrueba(carpeta, g, db);
    return 0;
}
