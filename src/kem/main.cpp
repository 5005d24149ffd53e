#include "Arranque.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "FrmCarat.h"
#include "Kem.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <memory>

using namespace kem;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kem2018"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kem2018"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2").arg(KEM_VERSION_MAJOR).arg(KEM_VERSION_MINOR));

    EstadoGlobal& g = Global();
    PonRutas(g, QApplication::applicationDirPath());

    // One copy per program folder; a second one runs only if the user says so.
    QLockFile candado(g.RutaConfig + QStringLiteral("Kem2018.lock"));
    if (!candado.tryLock(0) && candado.error() == QLockFile::LockFailedError) {
        auto r = Dialogos::Muestra(
            nullptr, QStringLiteral("Ya existe una copia corriendo. Oprima Cancelar para no ejecutar una segunda copia."),
            Icono::Aviso, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
        if (r != QMessageBox::Ok)
            return 0;
    }

    CanalVentanas canal;
    if (!Arranca(g.RutaPrograma, g, canal))
        return 1;
    InstalaTextos(&g.Textos, g.IdiomaActual);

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
