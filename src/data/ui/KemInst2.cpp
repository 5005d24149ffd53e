/*
 * Dialog for one INST record spread over four tabs: identification, calibration and R&R intervals
 * with their dates, the PC connection and port, and three document paths. The constructor builds
 * the widgets, loads the type list and, in "Cambio" or "Consulta", the record of ClaveActual; in
 * "Consulta" it then locks every editor. Focus-out events, filtered on the boxes, pickers and type
 * combo, recompute the next calibration and R&R dates and rewrite typed dates. Saving asks to add
 * or replace as PreguntaAlGuardar decides, then writes through GuardaComparando against the
 * snapshot taken at load, so that changes made meanwhile by others are caught; a conflict can
 * reload the record.
 */
#include "KemInst2.h"

#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Fechas.h"
#include "Formatos.h"
#include "Instrumentos.h"
#include "Recordset.h"
#include "SCCCnx.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kem {

namespace {

const QString kModulo = QStringLiteral("KemInst2");
const QDate kSinFecha(1990, 1, 1); // shown when the record has no date

// Keeps a multi-line box within a number of characters.
void LimitaTexto(QPlainTextEdit* caja, int maximo)
{
    // Cutting the text inside textChanged emits textChanged again; that second pass finds the text
    // within the limit and returns, so it does not loop. The cursor is moved to the end because
    // setPlainText puts it back at the start.
    QObject::connect(caja, &QPlainTextEdit::textChanged, caja, [caja, maximo] {
        const QString t = caja->toPlainText();
        if (t.size() <= maximo)
            return;
        caja->setPlainText(t.left(maximo));
        caja->moveCursor(QTextCursor::End);
    });
}

} // namespace

KemInst2::KemInst2(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db))
{
    setObjectName(kModulo);
    // Fixed at construction; recarga later changes ModoHoja to "Cambio" but leaves consulta_ as it
    // was.
    consulta_ = estado_.ModoHoja == u"Consulta";
    construye();
    carga();
    // bloquea runs after carga, so the dates it freezes are the ones just loaded.
    if (consulta_)
        bloquea();
}

void KemInst2::construye()
{
    setWindowTitle(Texto(7, 22));
    SSTab1 = new QTabWidget(this);
    QWidget* tab[4];
    const int titulos[4] = {23, 24, 25, 33};
    for (int i = 0; i < 4; ++i) {
        tab[i] = new QWidget(SSTab1);
        SSTab1->addTab(tab[i], Texto(7, titulos[i]));
    }

    // Registers the box in Text1[i], caps its length and installs the dialog's event filter so
    // that its focus-out reaches pierdeFoco.
    auto caja = [this](int i, int maximo, QWidget* padre) {
        auto* c = new QLineEdit(padre);
        c->setObjectName(QStringLiteral("Text1_%1").arg(i));
        c->setMaxLength(maximo);
        c->installEventFilter(this);
        Text1[i] = c;
        return c;
    };
    auto etiqueta = [this](int i, int entrada, QWidget* padre) {
        Label1[i] = new QLabel(Texto(7, entrada), padre);
        return Label1[i];
    };

    // Identification.
    {
        auto* g = new QGridLayout(tab[0]);
        cboTipo = new QComboBox(tab[0]);
        cboTipo->setObjectName(QStringLiteral("cboTipo"));
        cboTipo->setEditable(true);
        cboTipo->setInsertPolicy(QComboBox::NoInsert);
        cboTipo->installEventFilter(this);
        // Text1 index (-1 places cboTipo instead), maximum length, Label1 index and Texto(7, …)
        // entry of one grid row.
        struct Fila
        {
            int caja, maximo, etiqueta, entrada;
        };
        // Rows are in screen order, not index order; for example {8, 20, 23, 36} puts Text1[8],
        // saved as INSTRESOL, with Label1[23] right after the serial number box Text1[5].
        const Fila filas[] = {{0, 15, 0, 1}, {-1, 0, 8, 2}, {1, 40, 1, 3},   {2, 15, 2, 4}, {3, 15, 3, 5},
                              {4, 15, 4, 6}, {5, 15, 5, 7}, {8, 20, 23, 36}, {6, 20, 6, 8}, {7, 20, 7, 9}};
        int r = 0;
        for (const Fila& f : filas) {
            g->addWidget(etiqueta(f.etiqueta, f.entrada, tab[0]), r, 0);
            if (f.caja < 0)
                g->addWidget(cboTipo, r, 1);
            else
                g->addWidget(caja(f.caja, f.maximo, tab[0]), r, 1);
            ++r;
        }
        Text1[0]->setMaximumWidth(Twips(2400));
        // The remarks take Text1 slot 16, which therefore stays null, while the object name still
        // reads Text1_16.
        Text1Obser = new QPlainTextEdit(tab[0]);
        Text1Obser->setObjectName(QStringLiteral("Text1_16"));
        // Tab moves to the next widget instead of inserting a tab character.
        Text1Obser->setTabChangesFocus(true);
        LimitaTexto(Text1Obser, 255);
        Text1Obser->setMinimumHeight(Twips(1200));
        g->addWidget(etiqueta(16, 19, tab[0]), r, 0, Qt::AlignTop);
        g->addWidget(Text1Obser, r, 1);
        g->setRowStretch(r, 1);
    }

    // Calibration and R&R intervals and dates.
    {
        auto* v = new QVBoxLayout(tab[1]);
        dtpUCal = new SelectorFecha(tab[1]);
        dtpUKem = new SelectorFecha(tab[1]);
        // Both pickers start on today's date and are filtered, so leaving one recomputes its
        // block's next date.
        for (QDateEdit* d : {dtpUCal, dtpUKem}) {
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            d->setMinimumWidth(Twips(1900));
            d->setCalendarPopup(true);
            d->setMinimumDate(QDate(1753, 1, 1));
            d->setDate(QDate::currentDate());
            d->installEventFilter(this);
        }
        dtpUCal->setObjectName(QStringLiteral("dtpUCal"));
        dtpUKem->setObjectName(QStringLiteral("dtpUKem"));
        // Builds one group box: two interval boxes, the last-date picker, the next-date box (11
        // characters, 1700 twips wide) and a 15-character box; each argument pair is a Text1 or
        // Label1 index and its Texto(7, …) entry.
        auto bloque = [&](int cajaM, int cajaD, int etInt, int entInt, QDateEdit* dtp, int etUlt, int entUlt,
                          int cajaPr, int etPr, int entPr, int cajaDisp, int etDisp, int entDisp) {
            auto* marco = new QGroupBox(tab[1]);
            auto* g = new QGridLayout(marco);
            g->addWidget(etiqueta(etInt, entInt, marco), 0, 0);
            auto* fila = new QHBoxLayout;
            // Each of the two 3-character interval boxes starts at "0" and is followed by its unit
            // label, Texto(7, 31) then Texto(7, 32).
            for (auto [c, unidad] : {std::pair{cajaM, 31}, std::pair{cajaD, 32}}) {
                QLineEdit* e = caja(c, 3, marco);
                e->setText(QStringLiteral("0"));
                e->setFixedWidth(Twips(600));
                e->setAlignment(Qt::AlignRight);
                fila->addWidget(e);
                fila->addWidget(new QLabel(Texto(7, unidad), marco));
            }
            fila->addStretch();
            g->addLayout(fila, 0, 1);
            g->addWidget(etiqueta(etUlt, entUlt, marco), 1, 0);
            g->addWidget(dtp, 1, 1, Qt::AlignLeft);
            g->addWidget(etiqueta(etPr, entPr, marco), 2, 0);
            g->addWidget(caja(cajaPr, 11, marco), 2, 1, Qt::AlignLeft);
            Text1[cajaPr]->setFixedWidth(Twips(1700));
            g->addWidget(etiqueta(etDisp, entDisp, marco), 3, 0);
            g->addWidget(caja(cajaDisp, 15, marco), 3, 1, Qt::AlignLeft);
            Text1[cajaDisp]->setFixedWidth(Twips(2400));
            g->setColumnStretch(1, 1);
            v->addWidget(marco);
        };
        // Calibration uses Text1[9] and Text1[17] as intervals, dtpUCal and Text1[11] as next
        // date; R&R uses Text1[12], Text1[18], dtpUKem and Text1[14], the same indices pierdeFoco
        // checks.
        bloque(9, 17, 9, 26, dtpUCal, 10, 12, 11, 11, 13, 21, 24, 37);
        bloque(12, 18, 12, 27, dtpUKem, 13, 28, 14, 14, 29, 15, 15, 30);
        v->addStretch();
    }

    // Connection to a PC.
    {
        auto* g = new QGridLayout(tab[2]);
        g->addWidget(etiqueta(21, 25, tab[2]), 0, 0);
        g->addWidget(caja(19, 8, tab[2]), 0, 1);
        Text1[19]->setFixedWidth(Twips(1500));
        cmdCnx = new QPushButton(Texto(7, 38), tab[2]);
        cmdCnx->setObjectName(QStringLiteral("cmdCnx"));
        g->addWidget(cmdCnx, 0, 2, Qt::AlignLeft);
        g->addWidget(etiqueta(22, 21, tab[2]), 1, 0);
        auto* puerto = new QHBoxLayout;
        puerto->setSpacing(0);
        // The one-character port box gets the scroll bar beside it as its spinner.
        puerto->addWidget(caja(20, 1, tab[2]));
        Text1[20]->setFixedWidth(Twips(500));
        Text1[20]->setAlignment(Qt::AlignRight);
        VScroll0 = new QScrollBar(Qt::Vertical, tab[2]);
        VScroll0->setObjectName(QStringLiteral("VScroll0"));
        // Range 1 to 4 with the value at 4, which VScroll0_Change shows as port 4 + 1 - 4 = 1; the
        // signal is connected later, so carga writes that "1" itself.
        VScroll0->setRange(1, 4);
        VScroll0->setPageStep(1);
        VScroll0->setValue(4);
        VScroll0->setFixedHeight(Text1[20]->sizeHint().height());
        puerto->addWidget(VScroll0);
        puerto->addStretch();
        g->addLayout(puerto, 1, 1, 1, 2);
        g->setColumnStretch(2, 1);
        g->setRowStretch(2, 1);
    }

    // Documents.
    {
        auto* g = new QGridLayout(tab[3]);
        for (int n = 1; n <= 3; ++n) {
            Text4[n] = new QPlainTextEdit(tab[3]);
            Text4[n]->setObjectName(QStringLiteral("Text4_%1").arg(n));
            Text4[n]->setTabChangesFocus(true);
            LimitaTexto(Text4[n], 255);
            Text4[n]->setFixedHeight(Twips(1000));
            CmdRuta[n] = new QPushButton(QStringLiteral("..."), tab[3]);
            CmdRuta[n]->setObjectName(QStringLiteral("CmdRuta_%1").arg(n));
            CmdRuta[n]->setFixedWidth(Twips(480));
            // Falls back to "Ir" when the text entry is empty.
            Cmd4[n] = new QPushButton(Texto(7, 34).isEmpty() ? QStringLiteral("Ir") : Texto(7, 34), tab[3]);
            Cmd4[n]->setObjectName(QStringLiteral("Cmd4_%1").arg(n));
            Cmd4[n]->setFixedWidth(Twips(720));
            // Each document takes two grid rows: the path box spans both, browse sits on the first
            // and open on the second; document 2 uses rows 2 and 3.
            const int r = (n - 1) * 2;
            g->addWidget(Text4[n], r, 0, 2, 1);
            g->addWidget(CmdRuta[n], r, 1, Qt::AlignTop);
            g->addWidget(Cmd4[n], r + 1, 1, Qt::AlignTop);
            connect(CmdRuta[n], &QPushButton::clicked, this, [this, n] { CmdRuta_Click(n); });
            connect(Cmd4[n], &QPushButton::clicked, this, [this, n] { Cmd4_Click(n); });
        }
        // Row 6, below the three pairs, takes the spare height.
        g->setRowStretch(6, 1);
    }

    bAceptar = new QPushButton(Texto(2, 5), this);
    bAceptar->setObjectName(QStringLiteral("bAceptar"));
    bAceptar->setDefault(true);
    bAceptar->setAutoDefault(true);
    bCancelar = new QPushButton(Texto(2, 6), this);
    bCancelar->setObjectName(QStringLiteral("bCancelar"));
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(SSTab1);
    capa->addLayout(FilaBotones({bAceptar, bCancelar}));

    connect(bAceptar, &QPushButton::clicked, this, &KemInst2::bAceptar_Click);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCnx, &QPushButton::clicked, this, &KemInst2::cmdCnx_Click);
    connect(VScroll0, &QScrollBar::valueChanged, this, &KemInst2::VScroll0_Change);
    // The fixed dates are the ones bloquea captured, and any change to a picker is put back right
    // away.
    for (QDateEdit* d : {dtpUCal, dtpUKem})
        connect(d, &QDateEdit::dateChanged, this, [this, d] {
            // In "Consulta" a picker keeps its date.
            if (!consulta_)
                return;
            const QDate fija = d == dtpUCal ? ucalFija_ : ukemFija_;
            if (d->date() != fija)
                d->setDate(fija);
        });
    resize(TamanoTwips(8400, 7200).expandedTo(minimumSizeHint()));
}

void KemInst2::carga()
{
    // Only a lost connection stops here, so no record is read on a dead connection.
    if (!llenaTipos())
        return; // the connection is gone: said once

    // No type is selected, so a new record starts with an empty type.
    cboTipo->setCurrentIndex(-1);
    cboTipo->setEditText({});
    // A new instrument is on port 1, where the spin bar starts.
    Text1[20]->setText(QStringLiteral("1"));
    // Any other mode stops here and leaves the form empty for a new record.
    if (estado_.ModoHoja != u"Cambio" && estado_.ModoHoja != u"Consulta")
        return;
    // Kept so that bAceptar_Click can tell whether the key was changed before saving.
    claveOriginal_ = estado_.ClaveActual;
    try {
        Recordset rs(db_, QStringLiteral("INST"));
        rs.Abre(Filtro::Clave(QStringLiteral("INSTCLAVE"), estado_.ClaveActual));
        if (rs.EOF_())
            return; // no current record: nothing to show
        // Snapshot of the record as read, later passed to GuardaInstrumento to detect changes made
        // by others.
        cargado_ = rs.Instantanea();
        auto texto = [&](const char* c) { return rs.Texto(QLatin1String(c)); };
        // A date column may arrive as QDateTime or as QDate; both end as a date, and a null value
        // gives an invalid date, which is then shown as kSinFecha.
        auto fecha = [&](const char* c) {
            const QVariant v = rs.Valor(QLatin1String(c));
            return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        };
        // Text1 index paired with its column; INSTPUERT lands in Text1[20] and is read back below
        // for the scroll bar.
        const std::pair<int, const char*> cajas[] = {
            {0, "INSTCLAVE"},  {1, "INSTDESCR"},  {2, "INSTMARCA"},  {3, "INSTMODEL"},
            {4, "INSTCATAL"},  {5, "INSTSERIE"},  {8, "INSTRESOL"},  {6, "INSTASIGN"},
            {7, "INSTLOCAL"},  {9, "INSTRCALM"},  {17, "INSTRCALD"}, {21, "INSTDISPC"},
            {12, "INSTRKEMM"}, {18, "INSTRKEMD"}, {15, "INSTDISPO"}, {20, "INSTPUERT"}};
        for (auto [i, c] : cajas)
            Text1[i]->setText(texto(c));
        Text1Obser->setPlainText(texto("INSTOBSER"));
        cboTipo->setEditText(texto("INSTCLASI"));
        // Rewrites the stored type key as the text returned by kem::TraeTipoDescr.
        TraeTipoDescr();
        const QDate ucal = fecha("INSTULCAL"), ukem = fecha("INSTULKEM");
        dtpUCal->setDate(ucal.isValid() ? ucal : kSinFecha);
        dtpUKem->setDate(ukem.isValid() ? ukem : kSinFecha);
        Text1[11]->setText(FormatoFecha(fecha("INSTPRCAL")));
        Text1[14]->setText(FormatoFecha(fecha("INSTPRKEM")));
        // A multiplexer channel after the profile key (imported data) is kept, not cut.
        const QString conex = texto("INSTCONEX");
        // For example, a 12-character value raises the limit to 12; anything up to 8 characters
        // keeps the limit at 8.
        Text1[19]->setMaxLength(std::max(8, int(conex.size())));
        Text1[19]->setText(conex);
        for (int n = 1; n <= 3; ++n)
            Text4[n]->setPlainText(texto(QByteArray("INSTDOCU" + QByteArray::number(n)).constData()));
        // Port 2 puts the bar at 4 + 1 - 2 = 3; the blocker keeps VScroll0_Change from rewriting
        // the box, and a port outside 1 to 4 leaves the bar where it was.
        const int puerto = int(ValorTexto(Text1[20]->text()));
        if (puerto >= VScroll0->minimum() && puerto <= VScroll0->maximum()) {
            const QSignalBlocker b(VScroll0);
            VScroll0->setValue(VScroll0->maximum() + VScroll0->minimum() - puerto);
        }
    } catch (const ErrorDatos& e) {
        // A missing current record is silently ignored; any other error is shown as a notice with
        // its number and the module name.
        if (e.numero() != kErrSinRegistroActual)
            Dialogos::Muestra(this,
                              e.descripcion() + QStringLiteral(".- ") + QString::number(e.numero()) +
                                  QStringLiteral("\n") + kModulo,
                              Icono::Aviso);
    }
}

void KemInst2::recarga(const QString& clave)
{
    // The reloaded record is treated as a change to the saved key, and clearing the snapshot
    // leaves none behind if the record is no longer found.
    estado_.ModoHoja = QStringLiteral("Cambio");
    estado_.ClaveActual = clave;
    cargado_.reset();
    carga();
}

bool KemInst2::llenaTipos()
{
    // The wait cursor is restored around the error dialog so that the dialog shows a normal
    // cursor, then set again so the final restore still balances.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool conectada = true;
    try {
        // Blocked so that clearing and filling the list emit no signals.
        const QSignalBlocker b(cboTipo);
        cboTipo->clear();
        cboTipo->addItems(ElementosTipo(db_));
    } catch (const ErrorDatos& e) {
        QApplication::restoreOverrideCursor();
        Dialogos::Error(this, kModulo, QStringLiteral("Form Load"), e.numero(), e.descripcion());
        // Only kErrConexion gives false; any other error is reported and the form goes on loading.
        conectada = e.numero() != kErrConexion;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    return conectada;
}

void KemInst2::bloquea()
{
    // Slots without a box, such as 16, are skipped.
    for (QLineEdit* c : Text1)
        if (c)
            c->setReadOnly(true);
    Text1Obser->setReadOnly(true);
    cboTipo->setEnabled(false);
    for (int n = 1; n <= 3; ++n) {
        Text4[n]->setReadOnly(true);
        CmdRuta[n]->setEnabled(false);
    }
    bAceptar->setEnabled(false);
    bCancelar->setDefault(true);
    // Captured here for the dateChanged handler, which puts these dates back on any change.
    ucalFija_ = dtpUCal->date();
    ukemFija_ = dtpUKem->date();
    dtpUCal->setReadOnly(true);
    dtpUKem->setReadOnly(true);
    VScroll0->setEnabled(false);
}

// Installed on each Text1 box made by the caja helper, on cboTipo and on both pickers.
bool KemInst2::eventFilter(QObject* objeto, QEvent* evento)
{
    // The calendar popup takes the focus without leaving the picker.
    if (evento->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
        pierdeFoco(objeto);
    return QDialog::eventFilter(objeto, evento);
}

void KemInst2::pierdeFoco(QObject* o)
{
    // Nothing is recomputed or rewritten in "Consulta".
    if (consulta_)
        return;
    if (o == cboTipo)
        TraeTipoDescr();
    else if (o == Text1[9] || o == Text1[17] || o == dtpUCal)
        proximaCal();
    else if (o == Text1[12] || o == Text1[18] || o == dtpUKem)
        proximoKem();
    else if (o == Text1[11] || o == Text1[14]) {
        // A date that parses is rewritten in the standard format; text that does not parse is left
        // as typed.
        auto* c = static_cast<QLineEdit*>(o);
        const QDate f = LeeFecha(c->text());
        if (f.isValid())
            c->setText(FormatoFecha(f));
    }
}

void KemInst2::proximaCal()
{
    // Next calibration date from the last date and the two interval texts.
    Text1[11]->setText(ProximaFecha(dtpUCal->date(), Text1[9]->text(), Text1[17]->text()));
}

void KemInst2::proximoKem()
{
    Text1[14]->setText(ProximaFecha(dtpUKem->date(), Text1[12]->text(), Text1[18]->text()));
}

void KemInst2::TraeTipoDescr()
{
    try {
        // The typed text is replaced by the text that kem::TraeTipoDescr returns for it.
        cboTipo->setEditText(kem::TraeTipoDescr(db_, cboTipo->currentText(), Texto(7, 0)));
    } catch (const ErrorDatos& e) {
        Dialogos::Error(this, kModulo, QStringLiteral("TraeTipoDescr"), e.numero(), e.descripcion());
    }
}

void KemInst2::VScroll0_Change(int valor)
{
    if (consulta_)
        return;
    // The upper arrow lowers the value, so the box shows it the other way round.
    Text1[20]->setText(QString::number(VScroll0->maximum() + VScroll0->minimum() - valor));
}

void KemInst2::cmdCnx_Click()
{
    SCCCnx f(estado_, db_, this);
    // A chosen key reaches the box only outside "Consulta"; exec keeps the picker modal.
    connect(&f, &SCCCnx::claveElegida, this, [this](const QString& clave) {
        if (!consulta_)
            Text1[19]->setText(clave);
    });
    f.exec();
}

void KemInst2::CmdRuta_Click(int n)
{
    // The file dialog starts at the path already in the box.
    const QString archivo = QFileDialog::getOpenFileName(this, QString(), Text4[n]->toPlainText().trimmed(),
                                                         QStringLiteral("*.* (*)"));
    if (!archivo.isEmpty())
        Text4[n]->setPlainText(archivo);
}

void KemInst2::Cmd4_Click(int n)
{
    const QString ruta = Text4[n]->toPlainText().trimmed();
    // An empty path opens nothing.
    if (!ruta.isEmpty())
        ViewDocumento(this, ruta);
}

void KemInst2::bAceptar_Click()
{
    if (consulta_)
        return;
    // Only the blank check trims; the key is saved as typed.
    const QString clave = Text1[0]->text();
    if (clave.trimmed().isEmpty()) {
        Dialogos::Muestra(this, Texto(0, 8), Icono::Aviso);
        return;
    }
    try {
        const bool existe = ExisteInstrumento(db_, clave);
        // Compared at save: the record loaded when saved under its key; else none, unless the user
        // agreed below to replace another one.
        std::optional<QVariantMap> cargado = QVariantMap();
        // The load snapshot is reused only when the key was not changed.
        if (cargado_ && clave == claveOriginal_)
            cargado = cargado_;
        // With Ninguna the save goes ahead without a question.
        switch (PreguntaAlGuardar(estado_.ModoHoja, existe, clave, claveOriginal_)) {
        case PreguntaGuardado::Ninguna:
            break;
        case PreguntaGuardado::Agregar:
            if (Dialogos::Muestra(this, clave + u'\n' + Texto(0, 9) + u'\n' + Texto(0, 10),
                                  Icono::Informacion, QMessageBox::Ok | QMessageBox::Cancel,
                                  QMessageBox::Ok) != QMessageBox::Ok)
                return;
            cargado = QVariantMap(); // agreed to add it: none may appear meanwhile
            break;
        case PreguntaGuardado::Reemplazar:
            if (Dialogos::Muestra(this, clave + u'\n' + Texto(0, 11) + u'\n' + Texto(0, 12),
                                  Icono::Informacion, QMessageBox::Ok | QMessageBox::Cancel,
                                  QMessageBox::Ok) != QMessageBox::Ok)
                return;
            // An empty optional, unlike an empty map, means no comparison at all, since the user
            // agreed to replace the record of another key.
            if (clave != claveOriginal_)
                cargado.reset();
            break;
        }
        // t passes a box's text as is; n passes its numeric value through ValorTexto.
        auto t = [this](int i) { return QVariant(Text1[i]->text()); };
        auto n = [this](int i) { return QVariant(ValorTexto(Text1[i]->text())); };
        // INSTCLASI is stored as the key taken from the combo text by ClaveDeTextoTipo, the
        // reverse of what TraeTipoDescr shows.
        const CamposInstrumento campos{
            {QStringLiteral("INSTCLAVE"), clave},
            {QStringLiteral("INSTDESCR"), t(1)},
            {QStringLiteral("INSTMARCA"), t(2)},
            {QStringLiteral("INSTMODEL"), t(3)},
            {QStringLiteral("INSTCATAL"), t(4)},
            {QStringLiteral("INSTSERIE"), t(5)},
            {QStringLiteral("INSTRESOL"), t(8)},
            {QStringLiteral("INSTASIGN"), t(6)},
            {QStringLiteral("INSTLOCAL"), t(7)},
            {QStringLiteral("INSTCLASI"), ClaveDeTextoTipo(cboTipo->currentText())},
            {QStringLiteral("INSTRCALM"), n(9)},
            {QStringLiteral("INSTRCALD"), n(17)},
            {QStringLiteral("INSTULCAL"), dtpUCal->date()},
            {QStringLiteral("INSTPRCAL"), FechaDeCaja(Text1[11]->text())},
            {QStringLiteral("INSTDISPC"), t(21)},
            {QStringLiteral("INSTRKEMM"), n(12)},
            {QStringLiteral("INSTRKEMD"), n(18)},
            {QStringLiteral("INSTULKEM"), dtpUKem->date()},
            {QStringLiteral("INSTPRKEM"), FechaDeCaja(Text1[14]->text())},
            {QStringLiteral("INSTDISPO"), t(15)},
            {QStringLiteral("INSTOBSER"), Text1Obser->toPlainText()},
            {QStringLiteral("INSTCONEX"), t(19)},
            {QStringLiteral("INSTPUERT"), n(20)},
            {QStringLiteral("INSTDOCU1"), Text4[1]->toPlainText()},
            {QStringLiteral("INSTDOCU2"), Text4[2]->toPlainText()},
            {QStringLiteral("INSTDOCU3"), Text4[3]->toPlainText()},
        };
        // GuardaComparando runs the write with a conflict resolver; Recargar reloads the form and
        // keeps the dialog open, and only Escrito goes on to close it.
        const FinGuardado fin = GuardaComparando(
            this, clave, [&](ResuelveConflictos r) { GuardaInstrumento(db_, campos, cargado, nullptr, r); });
        if (fin == FinGuardado::Recargar)
            recarga(clave);
        if (fin != FinGuardado::Escrito)
            return;
    } catch (const ErrorDatos& e) {
        Dialogos::Error(this, kModulo, QStringLiteral("BGuardar"), e.numero(), e.descripcion());
        return;
    }
    // ClaveActual is set to the saved key, which may differ from the one loaded.
    estado_.ClaveActual = clave;
    guardado_ = true;
    accept();
}

} // namespace kem
