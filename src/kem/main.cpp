#include "Arranque.h"
#include "BaseDatos.h"
#include "CapturaHoja.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "FrmCarat.h"
#include "Informativa.h"
#include "Kem.h"
#include "Ventanas.h"

#include <memory>
#include <QApplication>
#include <QDir>

using namespace kem;

namespace {

const char* const kUso = R"USO(Usage: Kem2018 [--help | --version]

Starts Kem2018, the measurement-system analysis program: gauges and instruments with their
calibration and R&R due dates, and the studies that qualify them. The settings folder is
Vdk/ of the program folder.

Options:
  -h, --help  this text
  --version   the version of the program
)USO";

} // namespace

int main(int argc, char** argv)
{
    if (const int estado = AtiendeInformativa(argc, argv, "Kem2018", kUso); estado >= 0)
        return estado;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kem2018"));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(KEM_VERSION_MAJOR).arg(KEM_VERSION_MINOR));

    EstadoGlobal& g = Global();
    PonRutas(g, QApplication::applicationDirPath());

    // The lock lives in the settings folder, so an installed copy makes it first.
    CanalVentanas canal;
    if (!PreparaConfig(g, canal))
        return 1;

    // One copy per settings folder; a second one runs only if the user says so.
    CandadoInstancia candado(g.RutaConfig);
    if (candado.OtraCopia()) {
        auto r = Dialogos::Muestra(
            nullptr,
            QStringLiteral(
                "Ya existe una copia corriendo. Oprima Cancelar para no ejecutar una segunda copia."),
            Icono::Aviso, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
        if (r != QMessageBox::Ok)
            return 0;
    }

    if (!Arranca(g.RutaPrograma, g, canal))
        return 1;
    InstalaTextos(&g.Textos, g.IdiomaActual);
    InstalaTraduccionesQt(g.IdiomaActual);
    InstalaCapturaHoja();

    // A fresh installation gets its local database with every table.
    if (g.TipoConexion == kConexionLocal) {
        try {
            PreparaBaseLocal(g.RutaBD);
        } catch (const ErrorDatos& e) {
            Dialogos::Error(nullptr, QStringLiteral("Kem2018"), QStringLiteral("Main"), e.numero(),
                            e.descripcion());
        }
    }

    std::unique_ptr<Kem> principal;
    FrmCarat caratula(g.RutaPrograma + kArchivoCaratula);
    QObject::connect(&caratula, &FrmCarat::terminado, [&] {
        principal = std::make_unique<Kem>(g);
        principal->setAttribute(Qt::WA_QuitOnClose);
        if (!principal->Arranca())
            QApplication::exit(0);
    });
    caratula.show();
    return app.exec();
}
