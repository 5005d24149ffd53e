#include "KemEstuX.h"

#include "EstadoGlobal.h"
#include "KemEstuA.h"
#include "KemEstuAC.h"
#include "KemEstuAHT.h"
#include "KemEstuAL.h"
#include "KemEstuC.h"
#include "KemEstuL.h"
#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kem {

namespace {

// Tooltip of the methods whose worksheet is not in this version.
QString AunNo()
{
    return Texto(68, 0);
}

// The worksheet window of every method this version computes, by method code.
using FabricaHoja =
    std::function<std::unique_ptr<HojaEstudio>(EstadoGlobal&, QSqlDatabase, AperturaHoja, QWidget*)>;
template <class Hoja> FabricaHoja Fabrica()
{
    return [](EstadoGlobal& e, QSqlDatabase db, AperturaHoja a, QWidget* p) {
        return std::make_unique<Hoja>(e, std::move(db), std::move(a), p);
    };
}

const QMap<QString, FabricaHoja>& HojasPorCodigo()
{
    static const QMap<QString, FabricaHoja> v{
        {QStringLiteral("C"), Fabrica<KemEstuC>()},   {QStringLiteral("L"), Fabrica<KemEstuL>()},
        {QStringLiteral("A"), Fabrica<KemEstuA>()},   {QStringLiteral("AC"), Fabrica<KemEstuAC>()},
        {QStringLiteral("AL"), Fabrica<KemEstuAL>()}, {QStringLiteral("AR"), Fabrica<KemEstuAHT>()},
    };
    return v;
}

} // namespace

bool HayHojaDe(const QString& metodo)
{
    const MetodoEstudio* m = MetodoDeCodigo(metodo);
    return m && m->Disponible() && HojasPorCodigo().contains(m->codigo);
}

std::unique_ptr<HojaEstudio> CreaHojaEstudio(EstadoGlobal& estado, QSqlDatabase db, const QString& metodo,
                                             AperturaHoja apertura, QWidget* padre)
{
    if (!HayHojaDe(metodo))
        return nullptr;
    return HojasPorCodigo().value(MetodoDeCodigo(metodo)->codigo)(estado, std::move(db), std::move(apertura),
                                                                  padre);
}

bool AbreHojaEstudio(EstadoGlobal& estado, QSqlDatabase db, const QString& metodo, AperturaHoja apertura,
                     QWidget* padre)
{
    const std::unique_ptr<HojaEstudio> hoja =
        CreaHojaEstudio(estado, std::move(db), metodo, std::move(apertura), padre);
    if (!hoja)
        return false;
    hoja->exec();
    return true;
}

KemEstuX::KemEstuX(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db))
{
    setObjectName(QStringLiteral("KemEstuX"));
    setWindowTitle(QStringLiteral("Seleccionar Método de Estudio Kem."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* v = new QVBoxLayout(this);
    QGroupBox* grupos[2] = {new QGroupBox(QStringLiteral("Variables"), this),
                            new QGroupBox(QStringLiteral("Atributos"), this)};
    QVBoxLayout* capas[2] = {new QVBoxLayout(grupos[0]), new QVBoxLayout(grupos[1])};
    // One choice across both groups: each group box alone would keep its own option checked.
    auto* exclusivas = new QButtonGroup(this);
    for (const MetodoEstudio& m : Metodos()) {
        if (m.opcion.isEmpty())
            continue;
        QGroupBox* g = grupos[m.grupo == 0 ? 0 : 1];
        auto* o = new QRadioButton(m.textoOpcion, g);
        o->setObjectName(m.opcion);
        const bool disponible = HayHojaDe(m.codigo);
        o->setEnabled(disponible);
        if (!disponible)
            o->setToolTip(AunNo());
        capas[m.grupo == 0 ? 0 : 1]->addWidget(o);
        exclusivas->addButton(o);
        opciones_.append({o, m.codigo});
    }
    auto opcion = [this](const char* nombre) { return findChild<QRadioButton*>(QLatin1String(nombre)); };
    OpCorto = opcion("OpCorto");
    OpLargo = opcion("OpLargo");
    OpAnova = opcion("OpAnova");
    OpAtrCorto = opcion("OpAtrCorto");
    OpAtrRisk = opcion("OpAtrRisk");
    OpAtrAnali = opcion("OpAtrAnali");
    OpLargo->setChecked(true);
    v->addWidget(grupos[0]);
    v->addWidget(grupos[1]);
    Command1 = new QPushButton(Texto(2, 5), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    v->addLayout(FilaBotones({Command1}));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    FijaTamano(this, 4800, 4300);
}

QString KemEstuX::Seleccion() const
{
    for (const auto& [o, codigo] : opciones_)
        if (o->isChecked())
            return codigo;
    return {};
}

void KemEstuX::Command1_Click()
{
    const QString metodo = Seleccion();
    saliendo_ = true;
    hide();
    AbreHojaEstudio(estado_, db_, metodo, {QStringLiteral("Alta"), estado_.ClaveActual}, parentWidget());
    accept();
}

void KemEstuX::closeEvent(QCloseEvent* e)
{
    // No close box: the only way out is "Aceptar".
    if (!saliendo_)
        e->ignore();
}

void KemEstuX::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

} // namespace kem
