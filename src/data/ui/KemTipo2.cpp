/*
 * Builds and saves the record dialog for the TIPO table. The constructor creates 22 line edits,
 * each limited to its column's width, and places the first two above a two-tab widget that holds
 * ten edits per tab. In "Cambio" or "Consulta" mode it loads the record whose key is ClaveActual
 * through LeeRegistro, which also keeps that key and a snapshot of the record as read. On accept,
 * bAceptar_Click looks up the typed key and asks before creating a missing record outside "Alta"
 * or replacing a different record. It then writes inside a transaction, merging the edits against
 * the snapshot, and a reload outcome reads the stored record again in "Cambio".
 */
#include "KemTipo2.h"

#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Recordset.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kem {

namespace {

const QString kTabla = QStringLiteral("TIPO");

// Columns of TIPO in the order of Text1.
QString columnaDe(int i)
{
    // Both helpers look the table up on every call, and index i pairs with Text1[i]. The table's
    // column list must therefore hold at least kCampos entries, because the constructor asks for
    // columns 0 to 21.
    return TablaKem(kTabla)->columnas[i].nombre;
}

int largoDe(int i)
{
    // The constructor uses this width as the edit's maximum length, so typed text can never be
    // longer than the column.
    return TablaKem(kTabla)->columnas[i].ancho;
}

// A tab with ten numbered boxes.
QWidget* pestana(QLineEdit* const* cajas)
{
    // cajas must point at ten consecutive edits, and the rows are labelled 1 to 10. The widget is
    // returned without a parent and becomes owned by the tab widget when addTab is called.
    auto* w = new QWidget;
    auto* capa = new QFormLayout(w);
    for (int i = 0; i < 10; ++i)
        capa->addRow(QString::number(i + 1), cajas[i]);
    return w;
}

} // namespace

KemTipo2::KemTipo2(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db))
{
    setObjectName(QStringLiteral("KemTipo2"));
    setWindowTitle(Texto(6, 5));
    for (int i = 0; i < kCampos; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setMaxLength(largoDe(i));
    }
    Text1[0]->setMaximumWidth(Twips(1500));
    Label1[0] = new QLabel(Texto(6, 1) + u':', this);
    Label1[1] = new QLabel(Texto(6, 2) + u':', this);
    Label1[0]->setBuddy(Text1[0]);
    Label1[1]->setBuddy(Text1[1]);

    SSTab1 = new QTabWidget(this);
    // Pointer offsets split the edits: Text1 + 2 gives edits 2 to 11 to the first tab, and Text1 +
    // 12 gives edits 12 to 21 to the second.
    SSTab1->addTab(pestana(Text1 + 2), Texto(6, 6));
    SSTab1->addTab(pestana(Text1 + 12), Texto(6, 7));

    bAceptar = new QPushButton(Texto(2, 5), this);
    bAceptar->setObjectName(QStringLiteral("bAceptar"));
    bAceptar->setDefault(true);
    bCancelar = new QPushButton(Texto(2, 6), this);
    bCancelar->setObjectName(QStringLiteral("bCancelar"));

    auto* cabeza = new QGridLayout;
    cabeza->addWidget(Label1[0], 0, 0);
    cabeza->addWidget(Text1[0], 0, 1, Qt::AlignLeft);
    cabeza->addWidget(Label1[1], 1, 0);
    cabeza->addWidget(Text1[1], 1, 1);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(cabeza);
    capa->addWidget(SSTab1, 1);
    capa->addLayout(FilaBotones({bAceptar, bCancelar}));

    connect(bAceptar, &QPushButton::clicked, this, &KemTipo2::bAceptar_Click);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FijaTamano(this, 8280, 6300);

    // Any other mode, such as "Alta", leaves every edit empty. Only "Consulta" also locks the
    // edits and disables accept.
    const QString modo = estado_.ModoHoja;
    if (modo == QLatin1String("Cambio") || modo == QLatin1String("Consulta"))
        LeeRegistro();
    if (modo == QLatin1String("Consulta")) {
        for (QLineEdit* t : Text1)
            t->setReadOnly(true);
        bAceptar->setEnabled(false);
        // Accept is disabled in this mode, so Cancel becomes the default button and Enter closes
        // the dialog.
        bCancelar->setDefault(true);
    }
}

void KemTipo2::LeeRegistro()
{
    // If opening the recordset fails, the error is shown and every field stays empty, so
    // claveLeida_ and cargado_ keep their previous values.
    Recordset rs(db_, kTabla);
    try {
        rs.Abre(Filtro::Clave(kTabla, estado_.ClaveActual));
    } catch (const ErrorDatos& e) {
        Dialogos::Muestra(this,
                          e.descripcion() + QStringLiteral(".- ") + QString::number(e.numero()) +
                              QStringLiteral("\n\nKemTipo2"),
                          Icono::Aviso);
        return;
    }
    // Each column is read in its own try block, so one unreadable column is reported and the
    // remaining columns still load.
    for (int i = 0; i < kCampos; ++i) {
        try {
            Text1[i]->setText(rs.Texto(columnaDe(i)));
            if (i == 0) {
                // The key and snapshot are taken only after column 0 reads successfully, so both
                // stay unset when no record exists. In "Cambio", bAceptar_Click uses them to
                // recognise the record being edited.
                claveLeida_ = Text1[0]->text();
                cargado_ = rs.Instantanea();
            }
        } catch (const ErrorDatos& e) {
            // No current record: the fields stay empty.
            if (e.numero() == kErrSinRegistroActual)
                return;
            Dialogos::Muestra(this,
                              e.descripcion() + QStringLiteral(".- ") + QString::number(e.numero()) +
                                  QStringLiteral("\n\nKemTipo2"),
                              Icono::Aviso);
        }
    }
}

void KemTipo2::bAceptar_Click()
{
    const QString clave = Text1[0]->text();
    // A key that is empty or only spaces is refused before the database is touched.
    if (clave.trimmed().isEmpty()) {
        Dialogos::Muestra(this, Texto(0, 8), Icono::Aviso);
        return;
    }
    const QString modo = estado_.ModoHoja;
    // Keys compare without regard to case, as the list's searches do.
    const Filtro filtro{{{kTabla, Comparacion::Como, clave}}, false};
    try {
        Recordset rs(db_, kTabla);
        rs.Abre(filtro);
        // Compared at save: the record shown when it is the one rewritten; else none, unless the
        // user agrees below to replace another one.
        std::optional<QVariantMap> cargado = QVariantMap();
        // When no record matches, "Alta" creates it silently and every other mode must confirm
        // first. In that case cargado stays an empty map.
        if (rs.Cuenta() == 0) {
            if (modo != QLatin1String("Alta") &&
                Dialogos::Muestra(this, clave + u'\n' + Texto(0, 9) + u'\n' + Texto(0, 10),
                                  Icono::Informacion,
                                  QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
                return;
        } else {
            // In "Cambio" the record shown is rewritten without a question; another record that
            // already has the typed key is only overwritten after the question.
            const bool mismo = modo == QLatin1String("Cambio") && !claveLeida_.isEmpty() &&
                               rs.Texto(kTabla).compare(claveLeida_, Qt::CaseInsensitive) == 0;
            if (!mismo && Dialogos::Muestra(this, clave + u'\n' + Texto(0, 11) + u'\n' + Texto(0, 12),
                                            Icono::Informacion,
                                            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
                return;
            // From here cargado has one of three states: an empty map for a new record, the
            // earlier snapshot for the record being edited, or no value for another record that
            // the user agreed to overwrite.
            if (mismo)
                cargado = cargado_;
            else
                cargado.reset();
        }

        // Merged with what another user changed since the record was loaded.
        const auto escribe = [&](ResuelveConflictos resuelve) {
            Transaccion t(db_);
            // The record is reopened for update inside the transaction, so the merge compares
            // against the row as it is stored now.
            rs.AbreParaActualizar(filtro);
            CamposRegistroDatos campos;
            for (int i = 0; i < kCampos; ++i)
                campos.append({columnaDe(i), Text1[i]->text()});
            const FusionRegistro fusion =
                FusionaRegistro(rs.tabla(), cargado, rs.Instantanea(), campos, resuelve);
            ExigeEscribible(fusion, kTabla + QStringLiteral(": ") + clave);
            // If the record does not exist at write time, a new row is added before the merged
            // values are set.
            if (rs.Cuenta() == 0)
                rs.AgregaNuevo();
            for (const auto& [columna, valor] : fusion.escribe)
                rs.Pon(columna, valor);
            rs.Actualiza();
            // Confirmation comes last, so an ErrorDatos thrown by any earlier step leaves the
            // transaction unconfirmed.
            t.confirma();
        };
        // GuardaComparando runs the writer and reports how the save ended. Only Escrito falls
        // through to store the key and close the dialog.
        switch (GuardaComparando(this, clave, escribe)) {
        case FinGuardado::Escrito:
            break;
        case FinGuardado::Recargar:
            // The dialog stays open in "Cambio" mode on the stored key. The edits, remembered key
            // and snapshot are cleared first, so LeeRegistro starts from an empty state.
            estado_.ModoHoja = QStringLiteral("Cambio");
            estado_.ClaveActual = rs.Cuenta() == 0 ? clave : rs.Texto(kTabla); // as stored
            for (QLineEdit* t : Text1)
                t->clear();
            claveLeida_.clear();
            cargado_.reset();
            LeeRegistro();
            return;
        case FinGuardado::Cancelado:
            return;
        }
    } catch (const ErrorDatos& e) {
        Dialogos::Error(this, QStringLiteral("KemTipo2"), QStringLiteral("BGuardar"), e.numero(),
                        e.descripcion());
        return;
    }
    // The key is stored as typed. After a save, ListaKem reselects this key and shows it as the
    // last record saved.
    estado_.ClaveActual = clave;
    guardado_ = true;
    accept();
}

} // namespace kem
