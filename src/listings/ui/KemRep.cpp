/*
 * Builds the listing window: two title boxes, a main sort field with a range and direction, a
 * second sort field, and two conditions joined by "and" or "or". The constructor fills the four
 * field combos with indexes into CamposDeListado as item data, then connects the signals. Entrada
 * gathers the controls into an EntradaListado; Prepara hands it to PreparaListado and sets up a
 * PreviewCR9 with the template path and the connection from EstadoGlobal; BPreparar_Click shows
 * that viewer modally and reports any exception. rangoCambiado_ records whether the range boxes
 * were edited since Combo1 last filled them.
 */
#include "KemRep.h"

#include "CadenaConexion.h"
#include "Dialogos.h"
#include "ErrorDatos.h"
#include "EstadoGlobal.h"
#include "PreviewCR9.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kem {

namespace {

// The object names let code find each control by name with findChild.
QComboBox* combo(QWidget* padre, const char* nombre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setMaxVisibleItems(20);
    return c;
}

QLineEdit* caja(QWidget* padre, const char* nombre)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QLatin1String(nombre));
    return c;
}

QRadioButton* opcion(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* o = new QRadioButton(texto, padre);
    o->setObjectName(QLatin1String(nombre));
    return o;
}

} // namespace

KemRep::KemRep(EstadoGlobal& estado, const QString& reporte, QWidget* padre)
    : QWidget(padre, Qt::Window), estado_(estado), reporte_(reporte),
      listado_(ListadoDeReporte(reporte).value_or(Listado::Instrumentos))
{
    setObjectName(QStringLiteral("KemRep"));
    // Indexed by the listing's numeric value, so it needs the three listings numbered 0 to 2.
    const int entradaTitulo[] = {0, 11, 12};
    setWindowTitle(Texto(8, entradaTitulo[int(listado_)]));

    Frame3 = new QGroupBox(Texto(8, 1), this);
    Titulo1 = caja(Frame3, "Titulo1");
    Titulo2 = caja(Frame3, "Titulo2");
    // Calibrations get a different first title.
    Titulo1->setText(Texto(0, listado_ == Listado::Calibraciones ? 2 : 1));
    Titulo2->setText(windowTitle());
    auto* c3 = new QVBoxLayout(Frame3);
    c3->addWidget(Titulo1);
    c3->addWidget(Titulo2);

    Frame1[0] = new QGroupBox(Texto(8, 2), this);
    Combo1 = combo(Frame1[0], "Combo1");
    Option1 = opcion(Frame1[0], "Option1", Texto(8, 3));
    Option2 = opcion(Frame1[0], "Option2", Texto(8, 4));
    Option1->setChecked(true);
    ClaIni = caja(Frame1[0], "ClaIni");
    ClaFin = caja(Frame1[0], "ClaFin");
    auto* c10 = new QGridLayout(Frame1[0]);
    c10->addWidget(Combo1, 0, 0, 1, 2);
    c10->addWidget(Option1, 0, 2);
    c10->addWidget(Option2, 0, 3);
    c10->addWidget(new QLabel(Texto(8, 5), Frame1[0]), 1, 0);
    c10->addWidget(ClaIni, 1, 1, 1, 3);
    c10->addWidget(new QLabel(Texto(8, 6), Frame1[0]), 2, 0);
    c10->addWidget(ClaFin, 2, 1, 1, 3);
    c10->setColumnStretch(1, 1);

    Frame1[1] = new QGroupBox(Texto(8, 7), this);
    Combo2 = combo(Frame1[1], "Combo2");
    Option3 = opcion(Frame1[1], "Option3", Texto(8, 3));
    Option4 = opcion(Frame1[1], "Option4", Texto(8, 4));
    Option3->setChecked(true);
    auto* c11 = new QGridLayout(Frame1[1]);
    c11->addWidget(Combo2, 0, 0);
    c11->addWidget(Option3, 0, 1);
    c11->addWidget(Option4, 0, 2);
    c11->setColumnStretch(0, 1);

    Frame2 = new QGroupBox(Texto(8, 8), this);
    Combo3 = combo(Frame2, "Combo3");
    cboSelComp1 = combo(Frame2, "cboSelComp1");
    SelCondi1 = caja(Frame2, "SelCondi1");
    Combo4 = combo(Frame2, "Combo4");
    cboSelComp2 = combo(Frame2, "cboSelComp2");
    SelCondi2 = caja(Frame2, "SelCondi2");
    Option5 = opcion(Frame2, "Option5", Texto(8, 9).trimmed());
    Option6 = opcion(Frame2, "Option6", Texto(8, 10).trimmed());
    Option5->setChecked(true);
    auto* c2 = new QGridLayout(Frame2);
    c2->addWidget(Combo3, 0, 0);
    c2->addWidget(cboSelComp1, 0, 1);
    c2->addWidget(SelCondi1, 0, 2);
    auto* enlace = new QHBoxLayout;
    enlace->addWidget(Option5);
    enlace->addWidget(Option6);
    enlace->addStretch();
    c2->addLayout(enlace, 1, 0, 1, 3);
    c2->addWidget(Combo4, 2, 0);
    c2->addWidget(cboSelComp2, 2, 1);
    c2->addWidget(SelCondi2, 2, 2);
    c2->setColumnStretch(2, 1);

    BPreparar = new QPushButton(Texto(2, 7), this);
    BPreparar->setObjectName(QStringLiteral("BPreparar"));
    BPreparar->setDefault(true);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Frame3);
    capa->addWidget(Frame1[0]);
    capa->addWidget(Frame1[1]);
    capa->addWidget(Frame2);
    capa->addStretch();
    capa->addLayout(FilaBotones({BPreparar}));

    // The four field combos; the last three may hold no field.
    for (QComboBox* c : {Combo1, Combo2, Combo3, Combo4}) {
        // Each combo but Combo1 starts with a "no field" item carrying -1; the others carry their
        // index into CamposDeListado.
        if (c != Combo1)
            c->addItem(Texto(8, 15), -1);
        const QVector<CampoListado>& campos = CamposDeListado(listado_);
        for (int i = 0; i < campos.size(); ++i)
            c->addItem(campos[i].rotulo(), i);
    }
    for (QComboBox* c : {cboSelComp1, cboSelComp2})
        c->addItems(kComparaciones);
    // Fills the range for the initial field; signals are connected only afterwards, so filling the
    // combos triggers no handler.
    Combo1_Click();

    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
    for (QLineEdit* c : {ClaIni, ClaFin})
        connect(c, &QLineEdit::textChanged, this, [this] { rangoCambiado_ = true; });
    connect(Combo3, &QComboBox::currentIndexChanged, this, [this] { condicion_Click(Combo3, SelCondi1); });
    connect(Combo4, &QComboBox::currentIndexChanged, this, [this] { condicion_Click(Combo4, SelCondi2); });
    connect(BPreparar, &QPushButton::clicked, this, &KemRep::BPreparar_Click);
    // Enter in a box prepares, as the default button of a dialog would.
    for (QLineEdit* c : {Titulo1, Titulo2, ClaIni, ClaFin, SelCondi1, SelCondi2})
        connect(c, &QLineEdit::returnPressed, BPreparar, &QPushButton::click);
    FijaTamano(this, 6780, 6165);
}

void KemRep::Combo1_Click()
{
    const int i = Combo1->currentData().toInt();
    const RangoListado r = RangoPorOmision(CamposDeListado(listado_).value(i).tipo);
    ClaIni->setText(r.inicial);
    ClaFin->setText(r.final);
    // Reset after the two setText calls, since each emits textChanged and would otherwise mark the
    // range as edited.
    rangoCambiado_ = false;
}

void KemRep::condicion_Click(QComboBox* campo, QLineEdit* valor)
{
    const int i = campo->currentData().toInt();
    // -1 ("no field") is skipped; a date field ('F') gets today's date as d/M/yyyy, taken from
    // Hoy.
    if (i >= 0 && CamposDeListado(listado_).value(i).tipo == u'F')
        valor->setText(Hoy().toString(QStringLiteral("d/M/yyyy")));
}

EntradaListado KemRep::Entrada() const
{
    EntradaListado e;
    e.reporte = reporte_;
    e.empresa = estado_.NombreEmpresa;
    e.titulo1 = Titulo1->text();
    e.titulo2 = Titulo2->text();
    e.campo1 = Combo1->currentData().toInt();
    e.ascendente1 = Option1->isChecked();
    e.claIni = ClaIni->text();
    e.claFin = ClaFin->text();
    // True while the boxes still hold the range Combo1_Click filled.
    e.rangoPorOmision = !rangoCambiado_;
    e.campo2 = Combo2->currentData().toInt();
    e.ascendente2 = Option3->isChecked();
    e.condiciones[0] = {Combo3->currentData().toInt(), cboSelComp1->currentText(), SelCondi1->text()};
    e.condiciones[1] = {Combo4->currentData().toInt(), cboSelComp2->currentText(), SelCondi2->text()};
    e.unionY = Option5->isChecked();
    return e;
}

PreviewCR9* KemRep::Prepara()
{
    const PreparacionListado p = PreparaListado(Entrada());
    // Each error is shown as its own warning and no viewer is created.
    if (!p.errores.isEmpty()) {
        for (const QString& m : p.errores)
            Dialogos::Muestra(this, m, Icono::Aviso);
        return nullptr;
    }
    auto* v = new PreviewCR9(this);
    // Closing deletes the viewer; when loading fails it is deleted here instead.
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->Reporte = RutaPlantillaListado(estado_.RutaReportes, reporte_, estado_.TipoConexion);
    v->TipoCnx = estado_.TipoConexion;
    // A server connection passes server, user, password and catalogue; otherwise only the database
    // path.
    if (estado_.TipoConexion == kConexionServidor) {
        v->DataSource = estado_.ServidorSQL;
        v->UserName = estado_.UsuarioSQL;
        v->Password = estado_.ClaveBD;
        v->ICatalog = estado_.CatalogoSQL;
    } else {
        v->DataSource = estado_.RutaBD;
    }
    v->FormulaSelReg = p.formula;
    // Nine name/value pairs of formulas are copied into the viewer.
    for (int k = 0; k < 9; ++k) {
        v->FormulaNom[k] = p.valores[k].nombre;
        v->FormulaVal[k] = p.valores[k].valor;
    }
    v->SortCampo1 = p.sortCampo1;
    v->SortDir1 = p.sortDir1;
    v->SortCampo2 = p.sortCampo2;
    v->SortDir2 = p.sortDir2;
    v->HabilitarPrint = v->HabilitarExport = true;
    v->setWindowTitle(windowTitle());
    if (!v->Carga()) {
        delete v;
        return nullptr;
    }
    return v;
}

void KemRep::BPreparar_Click()
{
    try {
        if (PreviewCR9* v = Prepara())
            v->exec();
    } catch (const std::exception& e) {
        // Any std::exception from preparing or showing is reported under this window's name and
        // the button's name.
        Dialogos::Error(this, objectName(), QStringLiteral("BPreparar"), kErrConsulta,
                        QString::fromUtf8(e.what()));
    }
}

} // namespace kem
