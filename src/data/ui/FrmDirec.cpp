/*
 * Window that edits the connection settings: a radio button picks the local database folder or the
 * server fields, and habilita enables only the matching frame. Both buttons go through parametros,
 * which starts from the current state values and overrides them with the chosen kind's fields,
 * checking that the folder and its database file exist. prueba then tries to open a connection
 * from those parameters. Accepting may save the settings to the configuration folder before
 * PonConexion installs them in the shared state and the window closes. The password box is never
 * read, so the state's password is the one every test and save uses.
 */
#include "FrmDirec.h"

#include "Arranque.h"
#include "BaseDatos.h"
#include "CadenaConexion.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Rutas.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kem {

// Qt::Window makes this a top-level window even with a parent, and WA_DeleteOnClose destroys it on
// each close, whether by accepting, cancelling or Escape.
FrmDirec::FrmDirec(EstadoGlobal& estado, QWidget* padre) : QWidget(padre, Qt::Window), estado_(estado)
{
    setObjectName(QStringLiteral("FrmDirec"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Texto(20, 0));
    auto caja = [this](const char* nombre, const QString& texto) {
        auto* c = new QLineEdit(texto, this);
        c->setObjectName(QLatin1String(nombre));
        return c;
    };
    OpJet4 = new QRadioButton(Texto(20, 1), this);
    OpSQL2000 = new QRadioButton(Texto(20, 3), this);
    txtJET4 = caja("txtJET4", estado.RutaBD);
    txtSQLDSN = caja("txtSQLDSN", estado.ServidorSQL);
    txtSQLIC = caja("txtSQLIC", estado.CatalogoSQL);
    txtSQLUID = caja("txtSQLUID", estado.UsuarioSQL);
    txtSQLPWD = caja("txtSQLPWD", estado.ClaveBD);
    txtSQLPWD->setEchoMode(QLineEdit::Password);
    // The password comes from its own file: shown as fixed, never focused here.
    txtSQLPWD->setReadOnly(true);
    txtSQLPWD->setFocusPolicy(Qt::NoFocus);
    txtSQLPWD->setBackgroundRole(QPalette::Window);
    txtSQLPWD->setStyleSheet(QStringLiteral("lineedit-password-character: 42; background: palette(window)"));
    txtSQLPWD->setToolTip(Texto(0, 117));
    // LBL[0] labels the folder and LBL[1] to LBL[4] the four server fields; Texto(20, 3) belongs
    // to OpSQL2000, so i = 1 maps to text 4 and i = 4 to text 7.
    for (int i = 0; i < 5; ++i)
        LBL[i] = new QLabel(Texto(20, i == 0 ? 2 : 3 + i), this);
    CmdRuta = new QPushButton(QStringLiteral("..."), this);
    CmdRuta->setObjectName(QStringLiteral("CmdRuta"));
    CmdRuta->setFixedWidth(32);
    chkPredet = new QCheckBox(Texto(20, 10), this);
    chkPredet->setChecked(true);
    bAceptar = new QPushButton(u'&' + Texto(2, 5), this);
    bAceptar->setObjectName(QStringLiteral("bAceptar"));
    bAceptar->setDefault(true);
    bProbar = new QPushButton(Texto(0, 115), this);
    bProbar->setObjectName(QStringLiteral("bProbar"));
    bCancelar = new QPushButton(Texto(0, 116), this);
    bCancelar->setObjectName(QStringLiteral("bCancelar"));

    FrameJET4 = new QGroupBox(this);
    auto* fj = new QGridLayout(FrameJET4);
    fj->addWidget(LBL[0], 0, 0);
    fj->addWidget(txtJET4, 1, 0);
    fj->addWidget(CmdRuta, 1, 1);
    FrameSQL2000 = new QGroupBox(this);
    auto* fs = new QFormLayout(FrameSQL2000);
    fs->addRow(LBL[1], txtSQLDSN);
    fs->addRow(LBL[2], txtSQLIC);
    fs->addRow(LBL[3], txtSQLUID);
    fs->addRow(LBL[4], txtSQLPWD);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(OpJet4);
    capa->addWidget(FrameJET4);
    capa->addWidget(OpSQL2000);
    capa->addWidget(FrameSQL2000);
    capa->addStretch();
    auto* pie = new QHBoxLayout;
    pie->addWidget(chkPredet);
    pie->addStretch();
    pie->addWidget(bProbar);
    pie->addWidget(bAceptar);
    pie->addWidget(bCancelar);
    capa->addLayout(pie);

    (estado.TipoConexion == kConexionLocal ? OpJet4 : OpSQL2000)->setChecked(true);
    habilita();
    // Both radio buttons share this parent and are mutually exclusive, so toggling either one also
    // toggles OpJet4, and one connection covers both. habilita runs once before this so the
    // initial frames already match.
    connect(OpJet4, &QRadioButton::toggled, this, &FrmDirec::habilita);
    connect(CmdRuta, &QPushButton::clicked, this, &FrmDirec::CmdRuta_Click);
    connect(bAceptar, &QPushButton::clicked, this, &FrmDirec::bAceptar_Click);
    connect(bProbar, &QPushButton::clicked, this, &FrmDirec::bProbar_Click);
    // Leaving without saving.
    connect(bCancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    // The window is at least as large as its layout needs, even if the twips size is smaller.
    resize(TamanoTwips(6600, 5200).expandedTo(sizeHint()));
    CentraEnPantalla(this);
}

void FrmDirec::habilita()
{
    // The frame of the chosen kind and its labels are enabled, the other one not.
    FrameJET4->setEnabled(OpJet4->isChecked());
    FrameSQL2000->setEnabled(OpSQL2000->isChecked());
}

void FrmDirec::CmdRuta_Click()
{
    // The dialog starts at the current folder text and lists only files named like the local
    // database; cancelling returns an empty name and leaves the box unchanged.
    const QString archivo = QFileDialog::getOpenFileName(this, Texto(20, 0), txtJET4->text(),
                                                         kArchivoBDLocal + QStringLiteral(" (") +
                                                             kArchivoBDLocal + QStringLiteral(")"));
    if (archivo.isEmpty())
        return;
    // Only the folder is kept.
    txtJET4->setText(archivo.left(archivo.lastIndexOf(u'/') + 1));
    txtJET4->setFocus();
}

std::optional<ParametrosConexion> FrmDirec::parametros(const QString& cabecera)
{
    // Starts from the shared state, so whichever kind is not chosen keeps its stored values, and
    // the password always comes from the state.
    ParametrosConexion p{estado_.TipoConexion, estado_.RutaBD,     estado_.ServidorSQL,
                         estado_.CatalogoSQL,  estado_.UsuarioSQL, estado_.ClaveBD};
    if (OpSQL2000->isChecked()) {
        p.tipo = kConexionServidor;
        p.servidor = txtSQLDSN->text().trimmed();
        p.catalogo = txtSQLIC->text().trimmed();
        p.usuario = txtSQLUID->text().trimmed();
    } else {
        // The completed path is written back into the box, so the user sees the folder that was
        // actually checked.
        txtJET4->setText(CompletaRuta(txtJET4->text()));
        const QString carpeta = txtJET4->text();
        // The file name is appended directly to the folder text.
        const QString archivo = carpeta + kArchivoBDLocal;
        // The folder is checked before the file, so a missing folder reports 76 and a folder
        // without the database reports 53, each after the caller's heading.
        if (!QFileInfo(carpeta).isDir()) {
            Dialogos::Muestra(this,
                              cabecera + QStringLiteral("76: ") + Texto(0, 35) + QStringLiteral("\n\n") +
                                  carpeta + QStringLiteral("\n") + Texto(20, 11),
                              Icono::Aviso);
            return std::nullopt;
        }
        if (!QFileInfo(archivo).isFile()) {
            Dialogos::Muestra(this,
                              cabecera + QStringLiteral("53: ") + Texto(0, 35) + QStringLiteral("\n\n") +
                                  archivo + QStringLiteral("\n") + Texto(20, 11),
                              Icono::Aviso);
            return std::nullopt;
        }
        p.tipo = kConexionLocal;
        p.rutaBD = carpeta;
    }
    return p;
}

// The connection is opened only to see whether it works and is then dropped; only ErrorDatos is
// caught, and an empty result means it opened.
QString FrmDirec::prueba(const ParametrosConexion& p)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    try {
        AbreBaseDatos(ArmaCadenaConexion(p));
    } catch (const ErrorDatos& e) {
        error = e.descripcion();
    }
    QApplication::restoreOverrideCursor();
    return error;
}

void FrmDirec::bProbar_Click()
{
    const auto p = parametros(QStringLiteral("FrmDirec. bProbar_Click.\n\n "));
    if (!p)
        return;
    const QString error = prueba(*p);
    if (error.isEmpty())
        Dialogos::Muestra(this, Texto(0, 118), Icono::Informacion);
    else
        Dialogos::Muestra(this, error, Icono::Aviso);
}

// A failed test does not stop the dialog: the user is asked whether to keep the settings anyway,
// and only Yes goes on.
void FrmDirec::bAceptar_Click()
{
    const QString cabecera = QStringLiteral("FrmDirec. bAceptar_Click.\n\n ");
    const auto leidos = parametros(cabecera);
    if (!leidos)
        return;
    const ParametrosConexion& p = *leidos;
    const QString error = prueba(p);
    if (!error.isEmpty() &&
        Dialogos::Muestra(this, error + QStringLiteral("\n\n") + Texto(0, 119), Icono::Pregunta,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;

    // Settings are saved to the configuration folder only when the check box is set; if saving
    // fails, the connection is not applied and the window stays open with message 75.
    if (chkPredet->isChecked()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QString error;
        const bool ok = GuardaDirec(estado_.RutaConfig, p, &error);
        QApplication::restoreOverrideCursor();
        if (!ok) {
            Dialogos::Muestra(this, cabecera + QStringLiteral("75: ") + error + QStringLiteral("\n\n"),
                              Icono::Aviso);
            return;
        }
    }
    // The shared state changes only after the test and any saving have passed.
    PonConexion(estado_, p);
    close();
}

} // namespace kem
