// Screenshot of the question a save asks when another user changed the same fields, for the manual.
//   capturas_conflicto <output .png>
#include "KemInst2.h"

#include "VentanasPrueba.h"

#include <cstdio>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

using namespace kem;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "capturas_conflicto <output .png>\n");
        return 2;
    }
    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    if (!AbreProgramaPrueba(carpeta, g, db))
        return 1;
    {
        // One instrument is inserted, and both sheets open it because of the change mode and key
        // set below.
        Recordset rs(db, "INST");
        rs.Abre();
        rs.AgregaNuevo();
        rs.Pon("INSTCLAVE", "INS-01");
        rs.Pon("INSTDESCR", QString::fromUtf8("Calibrador vernier 150 mm"));
        rs.Pon("INSTMARCA", "Acme");
        rs.Pon("INSTMODEL", "CV-150");
        rs.Pon("INSTRCALM", 12);
        rs.Actualiza();
    }
    g.ModoHoja = "Cambio";
    g.ClaveActual = "INS-01";
    bool grabada = false;
    {
        // The first sheet saves its edits, so when the second saves, the stored record no longer
        // matches what it loaded.
        KemInst2 uno(g, db), dos(g, db);
        uno.Text1[2]->setText("Acme Metrology");
        uno.Text1[9]->setText("6");
        uno.bAceptar_Click();
        dos.Text1[2]->setText("Acme Industrial");
        dos.Text1[3]->setText("CV-150D");
        dos.Text1[9]->setText("24");
        dos.show();
        // The timer fires inside the modal loop that the second save opens: after 300 ms a
        // QMessageBox, if that is what is active, is grabbed and rejected so the save can return.
        QTimer::singleShot(300, [&] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                grabada = caja->grab().save(QString::fromLocal8Bit(argv[1]));
                caja->reject();
            }
        });
        dos.bAceptar_Click();
    }
    CierraProgramaPrueba(carpeta, g, db);
    // Exit 1 means no message box appeared or its image was not saved.
    if (!grabada)
        return 1;
    std::printf("%s\n", argv[1]);
    return 0;
}
