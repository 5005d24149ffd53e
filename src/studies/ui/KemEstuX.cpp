#include "KemEstuX.h"

#include "EstadoGlobal.h"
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

} // namespace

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
        if (m.selector != objectName() || m.opcion.isEmpty())
            continue;
        QGroupBox* g = grupos[m.grupo == 0 ? 0 : 1];
        auto* o = new QRadioButton(m.textoOpcion, g);
        o->setObjectName(m.opcion);
        const bool disponible = HayHoja(&m);
        o->setEnabled(disponible);
        if (!disponible)
            o->setToolTip(AunNo());
        capas[m.grupo == 0 ? 0 : 1]->addWidget(o);
        exclusivas->addButton(o);
        opciones_.append({o, &m});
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
    for (const auto& [o, metodo] : opciones_)
        if (o->isChecked())
            return metodo->codigo;
    return {};
}

void KemEstuX::Command1_Click()
{
    const MetodoEstudio* metodo = nullptr;
    for (const auto& [o, m] : opciones_)
        if (o->isChecked())
            metodo = m;
    saliendo_ = true;
    hide();
    if (const std::unique_ptr<HojaEstudio> hoja =
            CreaHoja(estado_, db_, metodo, {QStringLiteral("Alta"), estado_.ClaveActual}, parentWidget()))
        hoja->exec();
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
