/*
 * Builds a window where the user picks one of three source versions, which fills the folder box
 * with that version's default folder under the home folder. The import button then finds the
 * version's file, opens a connection and an import source, and runs ImportaBase table by table,
 * showing progress on the labels and bar and a summary in the text box. The source opener is held
 * in a function-local static; when set, it replaces the Access opener for every later import. The
 * import button stays disabled until a version is clicked, and errors end the progress state
 * before their dialog appears.
 */
#include "KemConv04.h"

#include "BaseVentana.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "FuenteAccess.h"
#include "Rutas.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kem {

namespace {

// Function-local static, so it is built on first use and starts empty; an empty opener makes
// importa fall back to AbreFuenteAccess.
KemConv04::AbridorFuente& abridor()
{
    static KemConv04::AbridorFuente a;
    return a;
}

const QString kModulo = QStringLiteral("KemConv04");
const QString kRutina = QStringLiteral("cmdConv_Click");

// One row per radio button: the source version, the Texto(22, …) entry of its caption and of its
// folder label, and its folder name.
struct Version
{
    VersionOrigen version;
    int textoOpcion;
    int textoCarpeta;
    const char* carpeta; // default, under the home folder
};
// Indexed by radio number minus one: optVer[1] is V3x, optVer[2] V2004 and optVer[3] Windows2018.
constexpr Version kVersiones[] = {{VersionOrigen::V3x, 6, 1, "KemW"},
                                  {VersionOrigen::V2004, 7, 5, "Kem2004"},
                                  {VersionOrigen::Windows2018, 8, 9, "Kem2018"}};

} // namespace

void KemConv04::PonAbridorFuente(AbridorFuente a)
{
    abridor() = std::move(a);
}

KemConv04::KemConv04(EstadoGlobal& estado, QWidget* padre)
    : VentanaImportacion(estado, QStringLiteral("KemConv04"), padre)
{
    setWindowTitle(Texto(22, 0));
    auto* capa = new QVBoxLayout(this);
    auto* opciones = new QHBoxLayout;
    // Only slots 1 to 3 of optVer are filled; optVer[0] stays null.
    for (int i = 1; i <= 3; ++i) {
        optVer[i] = new QRadioButton(Texto(22, kVersiones[i - 1].textoOpcion), this);
        optVer[i]->setObjectName(QStringLiteral("optVer%1").arg(i));
        opciones->addWidget(optVer[i]);
        // Exceptions from the click are swallowed so that none leaves the Qt slot.
        connect(optVer[i], &QRadioButton::clicked, this, [this, i] {
            try {
                optVer_Click(i);
            } catch (...) {
            }
        });
    }
    capa->addLayout(opciones);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Sized for the widest of the three folder labels, so the layout keeps its width whichever
    // version is picked.
    AnchoParaTextos(Label1, {Texto(22, 1), Texto(22, 5), Texto(22, 9)});
    capa->addWidget(Label1);
    TxtRuta->setObjectName(QStringLiteral("TxtRuta"));
    auto* fila = new QHBoxLayout;
    fila->addWidget(TxtRuta, 1);
    fila->addWidget(BExaminar);
    capa->addLayout(fila);

    LblProceso = new QLabel(this);
    LblProceso->setObjectName(QStringLiteral("LblProceso"));
    LblClave = new QLabel(this);
    LblClave->setObjectName(QStringLiteral("LblClave"));
    QFont negrita = LblProceso->font();
    negrita.setBold(true);
    LblProceso->setFont(negrita);
    capa->addWidget(LblProceso);
    capa->addWidget(LblClave);
    capa->addWidget(Barra);
    capa->addWidget(TxtResumen, 1);

    CmdConv = new QPushButton(Texto(2, 16), this);
    CmdConv->setObjectName(QStringLiteral("CmdConv"));
    // optVer_Click enables it once a version is chosen.
    CmdConv->setEnabled(false);
    connect(CmdConv, &QPushButton::clicked, this, &KemConv04::CmdConv_Click);
    capa->addLayout(FilaBotones({CmdConv, BSalir}));
    controles_ = {optVer[1], optVer[2], optVer[3], CmdConv};
    // Without write permission no version can be chosen, so CmdConv never becomes enabled, and the
    // label shows Texto(0, 158) instead.
    if (!PuedeEscribir()) {
        for (int i = 1; i <= 3; ++i)
            optVer[i]->setEnabled(false);
        LblProceso->setText(Texto(0, 158));
    }
    FijaTamano(this, 8400, 6000);
}

void KemConv04::optVer_Click(int indice)
{
    const Version& v = kVersiones[indice - 1];
    version_ = v.version;
    Label1->setText(Texto(22, v.textoCarpeta));
    // For example, optVer[2] sets the box to the home folder followed by "/Kem2004/".
    TxtRuta->setText(QDir::homePath() + u'/' + QLatin1String(v.carpeta) + u'/');
    CmdConv->setEnabled(PuedeEscribir());
}

void KemConv04::CmdConv_Click()
{
    // A click while an import runs is ignored.
    if (Importando())
        return;
    try {
        importa();
    } catch (const ErrorDatos& e) {
        // Termina comes before the dialog so that the progress state ends even when ImportaBase
        // threw.
        Termina();
        Dialogos::Error(this, kModulo, kRutina, e.numero(), e.descripcion());
    } catch (const std::exception& e) {
        Termina();
        Dialogos::Error(this, kModulo, kRutina, 0, QString::fromLocal8Bit(e.what()));
    }
}

void KemConv04::importa()
{
    // The completed path is written back, so the box shows the folder actually searched.
    TxtRuta->setText(CompletaRuta(TxtRuta->text()));
    const QString archivo = BuscaArchivo(TxtRuta->text(), ArchivoDeVersion(version_));
    // A missing file shows a notice with the path searched, and nothing is opened.
    if (!QFileInfo(archivo).isFile()) {
        Dialogos::Muestra(this, Texto(0, 35) + QStringLiteral("\n") + archivo, Icono::Aviso);
        return;
    }
    std::optional<QSqlDatabase> db = BaseDeVentana(this, estado_.CadenaConexion, kModulo, kRutina);
    if (!db)
        return;
    // A file that cannot be read is refused before anything is written.
    std::unique_ptr<FuenteImportacion> fuente = abridor() ? abridor()(archivo) : AbreFuenteAccess(archivo);
    // Empieza runs only after the file, the connection and the source are all in hand.
    Empieza();
    LblClave->clear();
    const ResumenImportacion r =
        ImportaBase(*db, *fuente, MapasImportacion(version_), [this](const AvanceImportacion& a) {
            const QString tabla = Texto(22, a.textoEtiqueta);
            LblProceso->setText(a.leyendo ? Texto(22, 22).arg(tabla) : tabla);
            LblClave->setText(a.clave);
            return Avanza(a.hechas, a.total);
        });
    Termina();
    LblClave->clear();
    muestraResumen(r);
    // A run that ended normally shows Texto(22, 17); only a stopped run clears the label.
    if (!r.detenida) {
        LblProceso->setText(Texto(22, 17));
        return;
    }
    LblProceso->clear();
    // A cancelled run shows no error; any other stop reports the error number and text, plus the
    // table where it stopped when one is named.
    if (!r.cancelada)
        Dialogos::Error(this, kModulo, kRutina, r.numeroError,
                        r.error + (r.tablaDetenida.isEmpty()
                                       ? QString()
                                       : QStringLiteral("\n") + Texto(0, 155).arg(r.tablaDetenida)));
}

void KemConv04::muestraResumen(const ResumenImportacion& r)
{
    QStringList lineas;
    // One line per table: either not found, or its counts of rows read, added, already existing
    // and without a key.
    for (const ResumenTabla& t : r.tablas) {
        const QString nombre = Texto(22, t.textoEtiqueta) + QStringLiteral(" (") + t.tabla + u')';
        if (!t.encontrada)
            lineas.append(Texto(22, 19).arg(nombre));
        else
            lineas.append(
                Texto(22, 18).arg(nombre).arg(t.leidas).arg(t.agregadas).arg(t.existentes).arg(t.sinClave));
    }
    if (r.detenida && !r.tablaDetenida.isEmpty())
        lineas.append(Texto(0, 155).arg(r.tablaDetenida));
    // A value that could not be converted lists the value itself; any other warning lists the
    // width instead.
    for (const AvisoImportacion& a : r.avisos) {
        if (a.tipo == AvisoImportacion::TipoNoConvertible)
            lineas.append(Texto(22, 20).arg(a.tabla, a.clave, a.columna, a.valor));
        else
            lineas.append(Texto(22, 21).arg(a.tabla, a.clave, a.columna).arg(a.ancho));
    }
    TxtResumen->setPlainText(lineas.join(u'\n'));
}

} // namespace kem
