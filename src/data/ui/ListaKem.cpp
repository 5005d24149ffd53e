/*
 * Shows one table as a filterable, sortable list in its own window, configured by the
 * DefinicionLista looked up from the window name. Abre connects to the database and builds the
 * shared ConsultaLista that holds the rows, filter and order, then hands it to the RejillaLista.
 * Every later action refreshes that query and then the view. Add, change and view store the mode,
 * key and column in EstadoGlobal before abreVentana opens the matching record dialog or worksheet.
 * Activa then reselects ClaveActual, and it also runs each time the window is activated while no
 * modal window is open.
 */
#include "ListaKem.h"

#include "BaseDatos.h"
#include "BaseVentana.h"
#include "ConsultaLista.h"
#include "Criterios.h"
#include "Dialogos.h"
#include "ErrorDatos.h"
#include "EstadoGlobal.h"
#include "HojasMetodo.h"
#include "KemInst2.h"
#include "KemTipo2.h"
#include "Recordset.h"
#include "RejillaLista.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kem {

namespace {
QColor color(std::optional<quint32> rgb)
{
    // An absent value yields an invalid QColor, the same result colorCelda returns for cells that
    // are not coloured.
    return rgb ? QColor(QRgb(*rgb)) : QColor();
}
} // namespace

ListaKem::ListaKem(EstadoGlobal& estado, const QString& nombre, QWidget* padre)
    : QWidget(padre, Qt::Window), estado_(estado), def_(DefinicionDe(nombre))
{
    setObjectName(nombre);
    setWindowTitle(Texto(def_.seccion, def_.entradaTitulo));
    G2 = new RejillaLista(this);
    auto boton = [this](const char* nombre, int entrada) {
        auto* b = new QPushButton(Texto(2, entrada), this);
        b->setObjectName(QLatin1String(nombre));
        return b;
    };
    BAgregar = boton("BAgregar", 0);
    BCambiar = boton("BCambiar", 1);
    BEliminar = boton("BEliminar", 2);
    bConsultar = boton("bConsultar", 17);
    BOrdenar = boton("BOrdenar", 4);
    lblDataCount = new QLabel(this);
    lblDataCount->setObjectName(QStringLiteral("lblDataCount"));
    lblDataCount->setAlignment(Qt::AlignCenter);

    auto* pie = new QHBoxLayout;
    for (QPushButton* b : {BAgregar, BCambiar, BEliminar, bConsultar, BOrdenar})
        pie->addWidget(b);
    pie->addWidget(lblDataCount, 1);
    lblGuardado = new QLabel(this); // the last record saved from this list
    lblGuardado->setObjectName(QStringLiteral("lblGuardado"));
    pie->addWidget(lblGuardado);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(G2, 1);
    capa->addLayout(pie);

    // The write password enables the changes.
    const bool escribe = estado_.NivelAcceso == u"W";
    for (QPushButton* b : {BAgregar, BCambiar, BEliminar})
        b->setEnabled(escribe);

    connect(BAgregar, &QPushButton::clicked, this, &ListaKem::BAgregar_Click);
    connect(BCambiar, &QPushButton::clicked, this, &ListaKem::BCambiar_Click);
    connect(bConsultar, &QPushButton::clicked, this, &ListaKem::bConsultar_Click);
    connect(BEliminar, &QPushButton::clicked, this, &ListaKem::BEliminar_Click);
    connect(BOrdenar, &QPushButton::clicked, this, &ListaKem::BOrdenar_Click);
    connect(G2, &RejillaLista::filtroCambiado, this, &ListaKem::G2_FilterChange);
    // A double click does the same as bConsultar: it opens the current record in "Consulta" mode.
    connect(G2, &RejillaLista::dobleClic, this, [this] { abreRegistro(QStringLiteral("Consulta")); });
    connect(G2->modelo(), &ModeloLista::errorLectura, this, [this](long numero, const QString& descripcion) {
        Dialogos::Error(this, objectName(), QStringLiteral("G2"), numero, descripcion);
    });
    resize(TamanoTwips(11880, 7485));
}

bool ListaKem::Abre()
{
    // BaseDeVentana returns nothing when the connection fails. Abre then returns false, and
    // Kem::AbreLista closes the window.
    auto db = BaseDeVentana(this, estado_.CadenaConexion, objectName(), QStringLiteral("Form_Load"));
    if (!db)
        return false;
    db_ = *db;
    QStringList columnas, titulos;
    for (const ColumnaLista& c : def_.columnas) {
        columnas.append(c.columna);
        titulos.append(c.titulo);
    }
    try {
        // The first load uses an empty filter and an empty order. An ErrorDatos here is reported
        // and Abre returns false.
        consulta_ = std::make_shared<ConsultaLista>(db_, def_.tabla, columnas);
        consulta_->Refresca({}, {});
    } catch (const ErrorDatos& e) {
        Dialogos::Error(this, objectName(), QStringLiteral("Form_Load"), e.numero(), e.descripcion());
        return false;
    }
    G2->PonConsulta(consulta_);
    G2->PonTitulos(titulos);
    for (int i = 0; i < def_.columnas.size(); ++i) {
        G2->PonAnchoTwips(i, def_.columnas[i].anchoTwips);
        // A column whose name ends in METOD, in any letter case, becomes the method column used
        // for result colouring. If several columns match, the last one wins.
        if (def_.columnas[i].columna.endsWith(QStringLiteral("METOD"), Qt::CaseInsensitive))
            columnaMetodo_ = i;
    }
    if (def_.coloreo == ColoreoLista::Resultados) {
        Criterios c;
        // Criteria count only when LeeCriteriosDe reports nothing and at least one row exists.
        // value(0) avoids indexing an empty list, and the second limit falls back to the first
        // when only one row exists.
        hayCriterios_ = !LeeCriteriosDe(estado_, c).hay() && !c.filas.isEmpty();
        limite1_ = c.filas.value(0).limite;
        limite2_ = c.filas.size() > 1 ? c.filas[1].limite : limite1_;
    }
    // The colour callback is installed only when this list colours something, so uncoloured lists
    // never call colorCelda.
    if (def_.coloreo != ColoreoLista::Ninguno)
        G2->modelo()->PonColorCelda(
            [this](int col, const QVector<QVariant>& fila) { return colorCelda(col, fila); });
    if (G2->modelo()->rowCount() > 0)
        G2->PonFilaActual(0);
    ponCuenta();
    return true;
}

QColor ListaKem::colorCelda(int columna, const QVector<QVariant>& fila) const
{
    const QString nombre = def_.columnas[columna].columna.toUpper();
    if (def_.coloreo == ColoreoLista::Resultados && hayCriterios_ &&
        (nombre == u"ESTUVEERR" || nombre == u"ESTUVOERR" || nombre == u"ESTURRERR")) {
        const MetodoEstudio* m =
            MetodoDeCodigo(def_.tabla, columnaMetodo_ >= 0 ? fila[columnaMetodo_].toString() : QString());
        return color(ColorResultado(fila[columna].toDouble(), limite1_, limite2_, m && m->ceroSinColor));
    }
    if (def_.coloreo == ColoreoLista::Vencimientos && (nombre == u"INSTPRCAL" || nombre == u"INSTPRKEM"))
        return color(ColorVencimiento(fila[columna].toDate(), hoy_));
    return {};
}

QString ListaKem::TextoCuenta() const
{
    return lblDataCount->text();
}

void ListaKem::ponCuenta()
{
    // The count shows 0 until Abre has built the query.
    lblDataCount->setText(Texto(0, 41) + u' ' + QString::number(consulta_ ? consulta_->Cuenta() : 0));
}

void ListaKem::refresca(const Filtro& filtro, const QVector<OrdenLista>& orden)
{
    consulta_->Refresca(filtro, orden);
    G2->Refresca();
}

void ListaKem::G2_FilterChange()
{
    QStringList textos;
    for (int i = 0; i < def_.columnas.size(); ++i)
        textos.append(G2->TextoFiltro(i));
    // Each listed column contributes its filter text. The query is always reordered by its key,
    // ascending, first.
    const Filtro filtro = FiltroDeCajas(textos, consulta_->columnas());
    try {
        refresca(filtro, {{consulta_->tabla().clave, false}});
        if (consulta_->Cuenta() > 0) {
            // An empty filter re-sorts by the current column. BOrdenar_Click uses descendente_ and
            // then flips it, so resetting it first forces ascending order.
            if (filtro.vacio()) {
                descendente_ = false;
                BOrdenar_Click();
            }
            ponCuenta();
        } else {
            // With no matching rows, the count label shows the filter followed by a no-data text
            // instead of a number.
            lblDataCount->setText(TextoDeFiltro(filtro) + u' ' + Texto(0, 15));
        }
    } catch (const ErrorDatos& e) {
        Dialogos::Muestra(this,
                          objectName() + QStringLiteral(". G2_FilterChange\n\n") + def_.tabla + u'\n' +
                              TextoDeFiltro(filtro) + u'\n' + QString::number(e.numero()) +
                              QStringLiteral(".- ") + e.descripcion(),
                          Icono::Aviso);
        // After a failed filter, the boxes are cleared and the unfiltered list is reloaded by key.
        // A second failure is ignored silently.
        G2->LimpiaFiltros();
        try {
            refresca({}, {{consulta_->tabla().clave, false}});
            ponCuenta();
        } catch (const ErrorDatos&) {
        }
    }
}

void ListaKem::BOrdenar_Click()
{
    if (!consulta_ || consulta_->Cuenta() == 0)
        return;
    // With no current column, column 0 is sorted.
    const int col = std::max(0, G2->ColumnaActual());
    const ColumnaEsquema* c = consulta_->columnas()[col];
    // Columns of type kTipoNoOrdenable are refused with a message, and the sort direction is left
    // unchanged.
    if (c->codigoTipo() == kTipoNoOrdenable) {
        Dialogos::Muestra(this, Texto(0, 6), Icono::Informacion);
        return;
    }
    const QString clave = consulta_->tabla().clave;
    // The key is added as a tiebreaker unless the column is the key itself. Example: a first click
    // on a name column sorts by name then key, both ascending; the next click sorts both
    // descending.
    QVector<OrdenLista> orden{{c->nombre, descendente_}};
    if (c->nombre.compare(clave, Qt::CaseInsensitive) != 0)
        orden.append({clave, descendente_});
    // The direction is flipped before refreshing, so it alternates even when the refresh fails.
    // The current filter is kept.
    descendente_ = !descendente_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        refresca(consulta_->filtro(), orden);
    } catch (const ErrorDatos&) {
        QApplication::beep();
    }
    QApplication::restoreOverrideCursor();
    // The sorted column is stored so that Activa can restore it later.
    estado_.ColumnaActual = col;
    G2->vista()->setFocus();
}

bool ListaKem::abreVentana()
{
    const QString n = objectName();
    // KemTipo1 and KemInst1 run their record dialog modally and, after a save, put the stored key
    // in lblGuardado. Returning true makes the caller run Activa.
    if (n == u"KemTipo1") {
        KemTipo2 f(estado_, db_, this);
        f.exec();
        if (f.Guardado())
            lblGuardado->setText(LineaGuardado(estado_.ClaveActual));
        return true;
    }
    if (n == u"KemInst1") {
        KemInst2 f(estado_, db_, this);
        f.exec();
        if (f.Guardado())
            lblGuardado->setText(LineaGuardado(estado_.ClaveActual));
        return true;
    }
    try {
        // An empty result means AbreDesdeLista has no window for this name, so the call ends with
        // false. When it returns false, Activa runs here and false is returned, so the caller does
        // not run it a second time.
        if (const std::optional<bool> abierta = AbreDesdeLista(estado_, db_, n, this)) {
            if (!*abierta)
                Activa();
            return *abierta;
        }
    } catch (const ErrorDatos& e) {
        Dialogos::Error(this, objectName(), QStringLiteral("abreVentana"), e.numero(), e.descripcion());
        return false;
    }
    // The other worksheets are not part of this build yet.
    return false;
}

void ListaKem::BAgregar_Click()
{
    estado_.ModoHoja = QStringLiteral("Alta");
    // On an empty list, ClaveActual keeps whatever value it had before.
    if (consulta_ && consulta_->Cuenta() > 0)
        estado_.ClaveActual = G2->ClaveActual();
    estado_.ColumnaActual = G2->ColumnaActual();
    if (abreVentana())
        Activa();
}

void ListaKem::abreRegistro(const QString& modo)
{
    // Nothing happens without rows or a current row.
    if (!consulta_ || consulta_->Cuenta() == 0 || G2->FilaActual() < 0)
        return;
    estado_.ModoHoja = modo;
    estado_.ClaveActual = G2->ClaveActual();
    estado_.ColumnaActual = G2->ColumnaActual();
    if (abreVentana())
        Activa();
}

void ListaKem::BEliminar_Click()
{
    if (!consulta_ || consulta_->Cuenta() == 0 || G2->FilaActual() < 0)
        return;
    const QString clave = G2->ClaveActual();
    // The confirmation defaults to No.
    if (Dialogos::Muestra(this, clave + QStringLiteral("\n\n") + Texto(0, 16) + u'\n', Icono::Pregunta,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    const int fila = G2->FilaActual();
    G2->Libera();
    try {
        Transaccion tr(db_);
        Recordset rs(db_, def_.tabla);
        // The delete looks the row up by the table key inside a transaction. A key that is already
        // gone deletes nothing, and the transaction still commits.
        rs.Abre(Filtro::Clave(consulta_->tabla().clave, clave));
        if (rs.Cuenta() > 0)
            rs.Elimina();
        tr.confirma();
    } catch (const ErrorDatos& e) {
        // Not only a beep: the user is told the record is still there and why.
        Dialogos::Muestra(this,
                          clave + QStringLiteral("\n\n") + Texto(0, 44) + u'\n' +
                              QString::number(e.numero()) + QStringLiteral(".- ") + e.descripcion(),
                          Icono::Aviso);
    }
    try {
        // The query is refreshed with its own filter and order whether or not the delete
        // succeeded. Libera and Reanexa bracket all of the database work.
        consulta_->Refresca(consulta_->filtro(), consulta_->orden());
    } catch (const ErrorDatos&) {
        QApplication::beep();
    }
    G2->Reanexa();
    // The same row position is kept, clamped to the new last row. Example: deleting row 9 of 10
    // leaves 9 rows and selects row 8. With no rows left this passes -1.
    G2->PonFilaActual(std::min(fila, consulta_->Cuenta() - 1));
    ponCuenta();
    G2->vista()->setFocus();
}

void ListaKem::Activa()
{
    if (!consulta_)
        return;
    // Without ClaveActual, only the focus moves. Otherwise row 0 is selected first as a fallback,
    // then the key's row is selected if FilaDeClave finds it.
    if (!estado_.ClaveActual.isEmpty()) {
        try {
            consulta_->Refresca(consulta_->filtro(), consulta_->orden());
            G2->Refresca();
            if (consulta_->Cuenta() > 0) {
                G2->PonFilaActual(0);
                const int fila = consulta_->FilaDeClave(estado_.ClaveActual);
                if (fila >= 0)
                    G2->PonFilaActual(fila);
            }
            ponCuenta();
        } catch (const ErrorDatos&) {
            QApplication::beep();
        }
        // The column is restored even when the refresh failed.
        G2->PonColumnaActual(estado_.ColumnaActual);
    }
    G2->vista()->setFocus();
}

void ListaKem::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The check skips activation while any modal window is open, so the list is not refreshed
    // underneath a record dialog.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() &&
        QApplication::activeModalWidget() == nullptr)
        Activa();
}

} // namespace kem
