/*
 * Import window for version-2 data files: each framed button handles one file kind, and convierte
 * reads that file from the chosen folder, parses it, opens the database through BaseDeVentana,
 * imports the records with progress and writes a summary. The path box, progress bar, summary,
 * exit button and the Empieza, Avanza and Termina calls come from VentanaImportacion. When
 * PuedeEscribir is false, every import button is disabled and the summary shows a notice instead.
 * Importando stops a second import from starting while one is running.
 */
#include "KemConv.h"

#include "BaseVentana.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Rutas.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kem {

namespace {
const QString kModulo = QStringLiteral("KemConv");
} // namespace

KemConv::KemConv(EstadoGlobal& estado, QWidget* padre)
    : VentanaImportacion(estado, QStringLiteral("KemConv"), padre)
{
    setWindowTitle(Texto(15, 0));
    auto* capa = new QVBoxLayout(this);
    Label1 = new QLabel(Texto(15, 1), this);
    capa->addWidget(Label1);
    TxtRuta->setObjectName(QStringLiteral("TxtRutav2"));
    TxtRuta->setText(QDir::homePath() + QStringLiteral("/KEM/"));
    auto* fila = new QHBoxLayout;
    fila->addWidget(TxtRuta, 1);
    fila->addWidget(BExaminar);
    capa->addLayout(fila);
    capa->addWidget(marco(2, CmdInst, "CmdInst", LblInst, "LblInst", &KemConv::CmdInst_Click));
    capa->addWidget(marco(3, cmdEstu, "cmdEstu", lblEstu, "lblEstu", &KemConv::cmdEstu_Click));
    capa->addWidget(marco(4, cmdCali, "cmdCali", lblCali, "lblCali", &KemConv::cmdCali_Click));
    // The fourth frame is built and connected like the others but hidden.
    QGroupBox* perfiles = marco(5, CmdCone, "CmdCone", lblCone, "lblCone", &KemConv::CmdCone_Click);
    perfiles->hide();
    capa->addWidget(perfiles);
    capa->addWidget(Barra);
    capa->addWidget(TxtResumen, 1);
    capa->addLayout(FilaBotones({BSalir}));
    controles_ = {CmdInst, cmdEstu, cmdCali, CmdCone};
    if (!PuedeEscribir()) {
        for (QPushButton* b : {CmdInst, cmdEstu, cmdCali, CmdCone})
            b->setEnabled(false);
        TxtResumen->setPlainText(Texto(0, 158));
    }
    FijaTamano(this, 8400, 7200);
}

// Builds one frame titled Texto(15, texto) holding a button and its status label, fills the
// caller's members through the references and connects the button to accion.
QGroupBox* KemConv::marco(int texto, QPushButton*& boton, const char* nombreBoton, QLabel*& etiqueta,
                          const char* nombreEtiqueta, void (KemConv::*accion)())
{
    auto* g = new QGroupBox(Texto(15, texto), this);
    boton = new QPushButton(Texto(2, 18), g);
    boton->setObjectName(QLatin1String(nombreBoton));
    etiqueta = new QLabel(g);
    etiqueta->setObjectName(QLatin1String(nombreEtiqueta));
    auto* f = new QHBoxLayout(g);
    f->addWidget(boton);
    f->addWidget(etiqueta, 1);
    connect(boton, &QPushButton::clicked, this, accion);
    return g;
}

void KemConv::convierte(ArchivoV2 archivo, const QString& rutina, QLabel* etiqueta)
{
    if (Importando())
        return;
    // Errors thrown while reading or importing end the progress display before the box is shown;
    // ErrorDatos keeps its own number, and any other exception is reported as 0.
    try {
        importa(DisenoArchivoV2(archivo), rutina, etiqueta);
    } catch (const ErrorDatos& e) {
        Termina();
        Dialogos::Error(this, kModulo, rutina, e.numero(), e.descripcion());
    } catch (const std::exception& e) {
        Termina();
        Dialogos::Error(this, kModulo, rutina, 0, QString::fromLocal8Bit(e.what()));
    }
}

void KemConv::importa(const DisenoV2& d, const QString& rutina, QLabel* etiqueta)
{
    TxtRuta->setText(CompletaRuta(TxtRuta->text()));
    const QString carpeta = TxtRuta->text();
    // A file that is not found gives a warning that names the file and folder, not an error box.
    const QString ruta = BuscaArchivo(carpeta, d.nombreArchivo);
    if (!QFileInfo(ruta).isFile()) {
        Dialogos::Muestra(
            this, d.nombreArchivo + QStringLiteral("\n") + carpeta + QStringLiteral("\n") + Texto(0, 35),
            Icono::Aviso);
        return;
    }
    QFile f(ruta);
    // An open failure is thrown as ErrorDatos and reported by convierte.
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorDatos(kErrArchivoNoEncontrado, ErrorAccesoArchivo(ruta, f.errorString()));
    const QByteArray datos = f.readAll();
    f.close();
    const QString nombre = QFileInfo(ruta).fileName() + QStringLiteral(", ") + d.tabla;
    const LecturaV2 l = LeeArchivoV2(datos, d);
    // A wrong record length stops before the database is opened, and the message gives the
    // expected length d.longitud.
    if (l.longitudErronea) {
        Dialogos::Error(this, kModulo, rutina, kErrFormatoNoReconocido,
                        nombre + QStringLiteral(": ") + Texto(0, 157).arg(d.longitud));
        return;
    }
    // The database is opened only once the file has parsed; BaseDeVentana has already shown any
    // failure or a refusal to create tables.
    std::optional<QSqlDatabase> db = BaseDeVentana(this, estado_.CadenaConexion, kModulo, rutina);
    if (!db)
        return;
    Empieza();
    int hechos = 0;
    // For each record the label shows its number and key, and hechos counts the calls that are
    // passed to Avanza with the total. Avanza's result is handed back to ImportaArchivoV2, and a
    // cancelled import comes back as r.cancelado.
    const ResumenV2 r = ImportaArchivoV2(*db, d, l, [&](int n, const QString& clave) {
        etiqueta->setText(Texto(15, 13).arg(n).arg(clave));
        return Avanza(hechos++, int(l.registros.size()));
    });
    Termina();

    // The first line is either the cancellation notice or the counts: file and table, added,
    // replaced, unused records and failures.
    QStringList lineas;
    if (r.cancelado)
        lineas.append(Texto(0, 156));
    else
        lineas.append(
            Texto(15, 6).arg(nombre).arg(r.agregados).arg(r.reemplazados).arg(l.sinUso).arg(l.fallos.size()));
    // One line for each parse failure, by kind; a Conteo failure sets its trimmed text against the
    // count l.cuenta.
    for (const FalloV2& fa : l.fallos) {
        switch (fa.tipo) {
        case FalloV2::Incompleto:
            lineas.append(Texto(15, 7).arg(fa.registro));
            break;
        case FalloV2::Fecha:
            lineas.append(Texto(15, 8).arg(fa.registro).arg(fa.posicion).arg(fa.texto));
            break;
        case FalloV2::Numero:
            lineas.append(Texto(15, 9).arg(fa.registro).arg(fa.posicion).arg(fa.texto));
            break;
        case FalloV2::SinClave:
            lineas.append(Texto(15, 10).arg(fa.registro));
            break;
        case FalloV2::Conteo:
            lineas.append(Texto(15, 11).arg(fa.texto.trimmed()).arg(l.cuenta));
            break;
        case FalloV2::Lecturas:
            lineas.append(Texto(15, 12).arg(fa.registro).arg(fa.texto));
            break;
        }
    }
    // Values that did not fit their column are listed with record, position, column and text.
    for (const ValorNoCabeV2& v : l.noCaben)
        lineas.append(Texto(15, 14).arg(v.registro).arg(v.posicion).arg(v.columna, v.texto));
    TxtResumen->setPlainText(lineas.join(u'\n'));
    // The completion suffix is added to the label only when the import ran to the end.
    if (!r.cancelado)
        etiqueta->setText(etiqueta->text() + QStringLiteral(" - ") + Texto(22, 17));
}

} // namespace kem
