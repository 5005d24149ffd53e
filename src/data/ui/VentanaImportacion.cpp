/*
 * Holds what the import dialogs share: a folder box with a browse button, a progress bar, a
 * read-only summary and an exit button. A subclass runs its import between Empieza and Termina and
 * calls Avanza to report progress. Empieza disables the controls that are enabled at that moment
 * and turns the exit button into a cancel button. While importando_ is set, Escape and closing the
 * window are refused with a message. Cancelling only sets a flag that Avanza returns, so the
 * import stops only where it checks that value.
 */
#include "VentanaImportacion.h"

#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Textos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace kem {

VentanaImportacion::VentanaImportacion(EstadoGlobal& estado, const QString& nombre, QWidget* padre)
    : QDialog(padre), estado_(estado)
{
    setObjectName(nombre);
    TxtRuta = new QLineEdit(this);
    BExaminar = new QPushButton(Texto(2, 19), this);
    BExaminar->setObjectName(QStringLiteral("BExaminar"));
    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    // A range of 0 to 1 at value 0 shows an idle, empty bar. Empieza switches to 0 to 0, which Qt
    // draws as a busy indicator.
    Barra->setRange(0, 1);
    Barra->setValue(0);
    TxtResumen = new QPlainTextEdit(this);
    TxtResumen->setObjectName(QStringLiteral("TxtResumen"));
    TxtResumen->setReadOnly(true);
    BSalir = new QPushButton(Texto(2, 10), this);
    BSalir->setObjectName(QStringLiteral("BSalir"));
    // Any exception from the folder chooser is swallowed, so none escapes the slot.
    connect(BExaminar, &QPushButton::clicked, this, [this] {
        try {
            BExaminar_Click();
        } catch (...) {
        }
    });
    connect(BSalir, &QPushButton::clicked, this, &VentanaImportacion::BSalir_Click);
}

QString VentanaImportacion::BuscaArchivo(const QString& carpeta, const QString& nombre)
{
    // Only file names in the folder are compared, and carpeta is joined as it stands, so it must
    // end with a separator. Example: "/d/" and "DATA.TXT" with a file "data.txt" present give
    // "/d/data.txt".
    const QStringList hay = QDir(carpeta).entryList(QDir::Files);
    for (const QString& f : hay)
        if (f.compare(nombre, Qt::CaseInsensitive) == 0)
            return carpeta + f;
    return carpeta + nombre;
}

bool VentanaImportacion::PuedeEscribir() const
{
    return estado_.NivelAcceso == u"W";
}

void VentanaImportacion::Empieza()
{
    importando_ = true;
    cancelar_ = false;
    activos_.clear();
    // Only controls enabled at this moment are recorded, so Termina re-enables exactly those.
    // QPointer lets Termina skip any control deleted in the meantime.
    for (QWidget* w : controles_ + QList<QWidget*>{TxtRuta, BExaminar})
        if (w->isEnabled()) {
            activos_.append(w);
            w->setEnabled(false);
        }
    TxtResumen->clear();
    Barra->setRange(0, 0);
    BSalir->setText(Texto(2, 6));
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void VentanaImportacion::Termina()
{
    // A Termina call without a matching Empieza does nothing, so the override cursor is restored
    // only once.
    if (!importando_)
        return;
    QApplication::restoreOverrideCursor();
    importando_ = false;
    for (QWidget* w : activos_)
        if (w)
            w->setEnabled(true);
    BSalir->setText(Texto(2, 10));
    // A bar still in busy mode, because Avanza never got a total, is reset to 0 to 1 and then
    // filled to its maximum.
    if (Barra->maximum() == 0)
        Barra->setRange(0, 1);
    Barra->setValue(Barra->maximum());
}

bool VentanaImportacion::Avanza(int hechas, int total)
{
    if (total > 0) {
        Barra->setRange(0, total);
        Barra->setValue(hechas);
    }
    // Processing events here is what lets a click on the cancel button set cancelar_ while the
    // import runs.
    QApplication::processEvents();
    return !cancelar_;
}

void VentanaImportacion::BExaminar_Click()
{
    const QString d = QFileDialog::getExistingDirectory(this, QString(), TxtRuta->text());
    if (!d.isEmpty())
        TxtRuta->setText(d);
}

void VentanaImportacion::BSalir_Click()
{
    if (importando_)
        cancelar_ = true;
    else
        accept();
}

void VentanaImportacion::reject()
{
    if (importando_) {
        Dialogos::Muestra(this, Texto(0, 159), Icono::Informacion);
        return;
    }
    QDialog::reject();
}

void VentanaImportacion::closeEvent(QCloseEvent* e)
{
    if (importando_) {
        e->ignore();
        Dialogos::Muestra(this, Texto(0, 159), Icono::Informacion);
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace kem
