#include "Comprobe.h"
#include "Informativa.h"
#include "Rutas.h"
#include "Textos.h"

#include <QApplication>
#include <QMessageBox>

// Comprobe: the link analyser, started from Kem2018's menu or on its own.
int main(int argc, char* argv[])
{
    const char* const uso = R"USO(Usage: Comprobe [--help | --version]

Starts Comprobe, the analyser of serial and TCP links to instruments. The language texts
are read from Vdk/ZnLang.VDK of the program folder.

Options:
  -h, --help  this text
  --version   the version of the program
)USO";
    if (const int estado = kem::AtiendeInformativa(argc, argv, "Comprobe", uso); estado >= 0)
        return estado;

    QApplication app(argc, argv);
    const QString ruta = QCoreApplication::applicationDirPath() + QStringLiteral("/");

    // InitIdioma: the language texts of the settings folder (installed: the user's, else the templates).
    static kem::TablaTextos textos;
    int idioma = 1;
    const kem::ResultadoTextos r = kem::CargaTextos(
        kem::CarpetaConfigLectura(kem::Carpetas(ruta)) + QStringLiteral("ZnLang.VDK"), textos, idioma);
    if (r.estado != kem::ResultadoTextos::Ok) {
        QMessageBox::critical(nullptr, QStringLiteral("Comprobe"), r.mensaje);
        return 1;
    }
    kem::InstalaTextos(&textos, idioma);
    kem::InstalaTraduccionesQt(idioma);

    kem::Comprobe ventana(ruta);
    ventana.show();
    return app.exec();
}
