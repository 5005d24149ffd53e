#include "ParteCabecera.h"

#include "Filtro.h"
#include "Formatos.h"
#include "GuardaEstudio.h"
#include "Hoja.h"
#include "Textos.h"
#include "Ventanas.h"

#include <climits>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kem {

ParteCabecera::ParteCabecera(const DefinicionHoja& def, const QVector<QWidget*>& paginas, bool consulta,
                             QObject* padre)
    : QObject(padre), def_(def), paginas_(paginas), consulta_(consulta)
{
    QWidget* pagina = paginas_.value(def_.IndicePestana(RolPestana::Cabecera));
    construye(new QGridLayout(pagina));
}

QBoxLayout* ParteCabecera::CapaDe(QWidget* pagina)
{
    if (auto* capa = qobject_cast<QBoxLayout*>(pagina->layout()))
        return capa;
    return new QVBoxLayout(pagina);
}

void ParteCabecera::Nueva(const CuentasHoja&)
{
    for (const CampoCabecera& c : def_.cabecera)
        PonTexto1(c.indice, c.omision);
    dtpFecha->setDate(QDate::currentDate());
    CInstr->setEditText(QStringLiteral(" "));
}

void ParteCabecera::Carga(const LeeCampo& campo, const CuentasHoja&)
{
    const QVariant f = campo(def_.campoFecha);
    const QDate fecha = f.typeId() == QMetaType::QDateTime ? f.toDateTime().date() : f.toDate();
    dtpFecha->setDate(fecha.isValid() ? fecha : QDate::currentDate());
    for (const CampoCabecera& c : def_.cabecera) {
        const QVariant v = c.campo.isEmpty() ? QVariant() : campo(c.campo);
        PonTexto1(c.indice,
                  c.campo.isEmpty() || (c.omisionSiNulo && v.isNull()) ? c.omision : TextoDeValor(v));
    }
    CInstr->setEditText(TextoDeValor(campo(def_.campoInstr)));
}

CamposRegistro ParteCabecera::Campos(const CuentasHoja&) const
{
    EntradaHoja e;
    Entrada(e);
    return CamposEstudio(def_, e, CInstr->currentText(), dtpFecha->date(), {}, {});
}

void ParteCabecera::Entrada(EntradaHoja& entrada) const
{
    for (const CampoCabecera& c : def_.cabecera)
        entrada.texto1.insert(c.indice, Texto1(c.indice));
}

void ParteCabecera::Bloquea()
{
    // A chart's controls are not part of the study: they stay usable.
    for (const CampoCabecera& c : def_.cabecera)
        if (QLineEdit* t = Text1.value(c.indice); t && !c.campo.isEmpty())
            t->setReadOnly(true);
    if (Text1Obser)
        Text1Obser->setReadOnly(true);
    CInstr->lineEdit()->setReadOnly(true);
    CInstr->setEnabled(false);
    fechaGuardada_ = dtpFecha->date();
}

bool ParteCabecera::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && (o == CInstr || o == CInstr->lineEdit()) && !consulta_) {
        auto* fe = static_cast<QFocusEvent*>(e);
        // Leaving the box for its own list, between the box and its editor, or for another window (a
        // message box among them) is not leaving it; nor is leaving it with the instrument unchanged,
        // which would open the port again.
        QWidget* siguiente = QApplication::focusWidget();
        if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason &&
            siguiente != CInstr && siguiente != CInstr->lineEdit() && CInstr->currentText() != instrTraido_)
            Q_EMIT instrumentoElegido();
    }
    return QObject::eventFilter(o, e);
}

void ParteCabecera::construye(QGridLayout* g)
{
    const DefinicionHoja& def = def_;
    QWidget* pagina = paginas_.value(def_.IndicePestana(RolPestana::Cabecera));
    auto etiqueta = [this, pagina](int clave, const QString& texto) {
        auto* l = new QLabel(texto + u':', pagina);
        // The location box keeps its index when a field's label has the same one.
        if (clave >= 0 && clave != def_.indiceUbicacion)
            Label1[clave] = l;
        return l;
    };
    auto barraDe = [&def](int indice) -> int {
        for (int i = 0; i < def.cuentas.size(); ++i)
            if (def.cuentas[i].indice == indice)
                return i + 1;
        return 0;
    };

    int fila = 0;
    lblMetodo =
        new QLabel(def.entradaMetodo >= 0 ? Texto(def.seccion, def.entradaMetodo) : QString(), pagina);
    lblMetodo->setObjectName(QStringLiteral("lblMetodo"));
    QFont fm = lblMetodo->font();
    fm.setBold(true);
    lblMetodo->setFont(fm);
    g->addWidget(lblMetodo, fila++, 0, 1, 4);

    dtpFecha = new SelectorFecha(pagina);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setCalendarPopup(true);
    dtpFecha->setDate(QDate::currentDate());
    connect(dtpFecha, &QDateEdit::dateChanged, this, [this](const QDate&) {
        if (!cargando_ && !consulta_)
            Q_EMIT cambiada();
        if (consulta_ && !cargando_ && fechaGuardada_.isValid() && dtpFecha->date() != fechaGuardada_) {
            QSignalBlocker b(dtpFecha);
            dtpFecha->setDate(fechaGuardada_);
        }
    });

    CInstr = new QComboBox(pagina);
    CInstr->setObjectName(QStringLiteral("CInstr"));
    CInstr->setEditable(true);
    CInstr->setInsertPolicy(QComboBox::NoInsert);
    CInstr->installEventFilter(this);
    CInstr->lineEdit()->installEventFilter(this);
    CInstr->lineEdit()->setMaxLength(120);
    QFont fijo(QStringLiteral("Liberation Mono"));
    fijo.setStyleHint(QFont::Monospace);
    CInstr->setFont(fijo);
    connect(CInstr, &QComboBox::activated, this, [this](int) {
        Q_EMIT cambiada();
        Q_EMIT instrumentoElegido();
    });
    connect(CInstr->lineEdit(), &QLineEdit::textEdited, this, [this] { Q_EMIT cambiada(); });

    const int pestanaCabecera = def.IndicePestana(RolPestana::Cabecera);
    const auto enCabecera = [pestanaCabecera](const CampoCabecera& c) {
        return c.pestana < 0 || c.pestana == pestanaCabecera;
    };
    for (const CampoCabecera& c : def.cabecera) {
        if (c.lugar == LugarCampo::Notas && enCabecera(c)) {
            Text1Obser = new QPlainTextEdit(pagina);
            Text1Obser->setObjectName(QStringLiteral("Text1_%1").arg(c.indice));
            Text1Obser->setTabChangesFocus(true);
            Text1Obser->setReadOnly(c.bloqueado);
            connect(Text1Obser, &QPlainTextEdit::textChanged, this, [this, c] {
                if (!cargando_)
                    Q_EMIT cambiada();
                const QString t = Text1Obser->toPlainText();
                if (t.size() > c.largo) {
                    Text1Obser->setPlainText(t.left(c.largo));
                    Text1Obser->moveCursor(QTextCursor::End);
                }
            });
            continue;
        }
        auto* t = new QLineEdit(enCabecera(c) ? pagina : paginas_.value(c.pestana, pagina));
        t->setObjectName(c.control.isEmpty() ? QStringLiteral("Text1_%1").arg(c.indice) : c.control);
        // A field that is not stored (a chart's control) changes nothing to save.
        if (!c.campo.isEmpty())
            connect(t, &QLineEdit::textEdited, this, [this] { Q_EMIT cambiada(); });
        t->setMaxLength(c.largo);
        t->setReadOnly(c.bloqueado);
        SeleccionaAlEntrar(t);
        Text1[c.indice] = t;
        if (def.Divisor(c.indice))
            connect(t, &QLineEdit::editingFinished, this, [this, i = c.indice] { Q_EMIT divisorDejado(i); });
        if (barraDe(c.indice)) {
            // While the user types, a value below the minimum may be the start of a longer one
            // ("2" of "25" when the minimum is 10): only the maximum is kept until the field is left.
            connect(t, &QLineEdit::textChanged, this, [this, t, i = c.indice] {
                if (cargando_)
                    return;
                const CuentaCabecera* cuenta = def_.Cuenta(i);
                if (t->hasFocus() && cuenta && cuenta->maximo > 0) {
                    const QString limitado = LimitaTexto(t->text(), INT_MIN, cuenta->maximo);
                    if (limitado != t->text())
                        t->setText(limitado);
                    return;
                }
                LimitaCampo(i);
            });
            connect(t, &QLineEdit::editingFinished, this, [this, i = c.indice] {
                if (!cargando_)
                    LimitaCampo(i);
            });
        }
    }

    // A field with its label; counts get their spin bar.
    auto pon = [&](const CampoCabecera& c, int f, int col) {
        g->addWidget(etiqueta(c.indice, Texto(def.seccion, c.entrada)), f, col);
        const int b = barraDe(c.indice);
        if (b == 0 || def.cuentas[b - 1].barraMax == 0) {
            g->addWidget(Text1[c.indice], f, col + 1);
            return;
        }
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        Text1[c.indice]->setMaximumWidth(Twips(900));
        Text1[c.indice]->setAlignment(Qt::AlignCenter);
        h->addWidget(Text1[c.indice]);
        auto* barra = new QScrollBar(Qt::Vertical, pagina);
        barra->setObjectName(QStringLiteral("VScroll_%1").arg(b));
        barra->setRange(def.cuentas[b - 1].barraMin, def.cuentas[b - 1].barraMax);
        barra->setPageStep(1);
        barra->setFixedSize(Twips(255), Text1[c.indice]->sizeHint().height());
        barra->setEnabled(!c.bloqueado);
        VScroll[b] = barra;
        connect(barra, &QScrollBar::valueChanged, this, [this, b](int valor) { cambiaBarra(b, valor); });
        h->addWidget(barra);
        h->addStretch(1);
        g->addLayout(h, f, col + 1);
    };

    for (const CampoCabecera& c : def.cabecera)
        if (c.lugar == LugarCampo::Numero && enCabecera(c)) {
            g->addWidget(etiqueta(c.indice, Texto(def.seccion, c.entrada)), fila, 0);
            g->addWidget(Text1[c.indice], fila, 1);
        }
    g->addWidget(etiqueta(2, Texto(def.seccion, def.entradaFecha)), fila, 2);
    g->addWidget(dtpFecha, fila++, 3);
    g->addWidget(etiqueta(1, Texto(def.seccion, def.entradaInstr)), fila, 0);
    g->addWidget(CInstr, fila++, 1, 1, 3);
    if (def.indiceUbicacion >= 0) {
        g->addWidget(etiqueta(-1, Texto(def.seccion, def.entradaUbicacion)), fila, 0);
        auto* ubicacion = new QLabel(pagina);
        ubicacion->setObjectName(QStringLiteral("Label1_%1").arg(def.indiceUbicacion));
        ubicacion->setFrameShape(QFrame::Panel);
        ubicacion->setFrameShadow(QFrame::Sunken);
        Label1[def.indiceUbicacion] = ubicacion;
        g->addWidget(ubicacion, fila++, 1, 1, 3);
    }

    // Two columns of fields: the identification on the left, the study counts on the right.
    const int inicio = fila;
    int f2 = inicio;
    for (const CampoCabecera& c : def.cabecera) {
        if (!enCabecera(c))
            continue;
        if (c.lugar == LugarCampo::Izquierda)
            pon(c, fila++, 0);
        else if (c.lugar == LugarCampo::Derecha)
            pon(c, f2++, 2);
    }
    g->addWidget(etiqueta(-1, Texto(def.seccion, def.entradaCaptura)), f2, 2);
    auto* captura = new QLabel(Texto(0, 19), pagina);
    captura->setObjectName(QStringLiteral("Label1_25"));
    captura->setFrameShape(QFrame::Panel);
    captura->setFrameShadow(QFrame::Sunken);
    captura->setWordWrap(true);
    captura->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // At most four lines (the port and the capture status); the whole text is its tooltip.
    captura->setMaximumHeight(captura->fontMetrics().lineSpacing() * 4 + 2 * captura->frameWidth() + 2);
    Label1[25] = captura;
    g->addWidget(captura, f2++, 3);
    fila = qMax(fila, f2);
    for (const CampoCabecera& c : def.cabecera)
        if (c.lugar == LugarCampo::Notas && enCabecera(c)) {
            g->addWidget(etiqueta(c.indice, Texto(def.seccion, c.entrada)), fila, 0, Qt::AlignTop);
            g->addWidget(Text1Obser, fila++, 1, 1, 3);
        }
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(fila, 1);
}

void ParteCabecera::ColocaCampos(const std::function<QHBoxLayout*(int pestana)>& controlesDe)
{
    // Fields on a tab of their own: a form of labels and boxes; on a chart tab, the chart's controls.
    const DefinicionHoja& def = def_;
    const int cabecera = def.IndicePestana(RolPestana::Cabecera);
    QMap<int, QGridLayout*> formas;
    for (const CampoCabecera& c : def.cabecera) {
        if (c.pestana < 0 || c.pestana == cabecera || !Text1.contains(c.indice) ||
            c.lugar == LugarCampo::Propio)
            continue;
        QWidget* pagina = paginas_.value(c.pestana);
        if (!pagina)
            continue;
        auto* etiqueta = new QLabel(Texto(def.seccion, c.entrada) + u':', pagina);
        Label1[c.indice] = etiqueta;
        if (QHBoxLayout* controles = controlesDe(c.pestana)) {
            controles->addWidget(etiqueta);
            controles->addWidget(Text1[c.indice]);
            Text1[c.indice]->setMaximumWidth(Twips(900));
            // A control redraws its chart; it is not part of the study unless it is stored.
            connect(Text1[c.indice], &QLineEdit::textChanged, this, [this] {
                if (!cargando_)
                    Q_EMIT controlCambiado();
            });
            continue;
        }
        QGridLayout*& forma = formas[c.pestana];
        if (!forma) {
            forma = new QGridLayout;
            CapaDe(pagina)->addLayout(forma);
        }
        const int fila = forma->rowCount();
        const int col = c.lugar == LugarCampo::Derecha ? 2 : 0;
        forma->addWidget(etiqueta, fila, col);
        forma->addWidget(Text1[c.indice], fila, col + 1);
    }
    for (auto i = formas.cbegin(); i != formas.cend(); ++i)
        CapaDe(paginas_.value(i.key()))->addStretch(1);
}

void ParteCabecera::LimitaCampo(int indice)
{
    const CuentaCabecera* c = def_.Cuenta(indice);
    if (!c || c->maximo == 0)
        return;
    const QString t = Texto1(indice);
    const QString limitado = LimitaTexto(t, c->minimo, c->maximo);
    if (limitado != t)
        PonTexto1(indice, limitado);
}

void ParteCabecera::SincroBarras()
{
    const DefinicionHoja& def = def_;
    for (int b = 1; b <= 4; ++b) {
        if (!VScroll[b] || b > def.cuentas.size())
            continue;
        const CuentaCabecera& c = def.cuentas[b - 1];
        QSignalBlocker bloqueo(VScroll[b]);
        VScroll[b]->setValue(c.barraMax + c.barraMin - CuentaTecleada(Texto1(c.indice)));
    }
}

void ParteCabecera::cambiaBarra(int b, int valor)
{
    const CuentaCabecera& c = def_.cuentas[b - 1];
    if (consulta_) {
        SincroBarras();
        return;
    }
    PonTexto1(c.indice, QString::number(c.barraMax + c.barraMin - valor));
    Q_EMIT cambiada();
}

int ParteCabecera::Cuenta(int indice) const
{
    int v = CuentaTecleada(Texto1(indice));
    if (const CuentaCabecera* c = def_.Cuenta(indice); c && c->maximo > 0)
        v = qBound(c->minimo, v, c->maximo);
    return v;
}

CuentasHoja ParteCabecera::Cuentas() const
{
    const DefinicionHoja& d = def_;
    auto cuenta = [&](int indice) { return d.Campo(indice) ? Cuenta(indice) : 1; };
    return {cuenta(d.indiceOperadores), cuenta(d.indicePartes), cuenta(d.indiceIntentos)};
}

QString ParteCabecera::Texto1(int i) const
{
    if (i == 17)
        return Text1Obser ? Text1Obser->toPlainText() : QString();
    const auto it = Text1.find(i);
    return it == Text1.end() ? QString() : (*it)->text();
}

void ParteCabecera::PonTexto1(int i, const QString& t)
{
    if (i == 17 && Text1Obser)
        Text1Obser->setPlainText(t);
    else if (Text1.contains(i))
        Text1[i]->setText(t);
}

} // namespace kem
