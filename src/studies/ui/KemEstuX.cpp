#include "KemEstuX.h"

#include "EstadoGlobal.h"
#include "KemEstuA.h"
#include "KemEstuC.h"
#include "KemEstuL.h"
#include "Textos.h"
#include "Ventanas.h"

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

bool AbreHojaEstudio(EstadoGlobal& estado, QSqlDatabase db, const QString& metodo, QWidget* padre)
{
    const QString m = metodo.trimmed().toUpper();
    if (m == u"L") {
        KemEstuL hoja(estado, db, padre);
        hoja.exec();
        return true;
    }
    if (m == u"A") {
        KemEstuA hoja(estado, db, padre);
        hoja.exec();
        return true;
    }
    if (m == u"C") {
        KemEstuC hoja(estado, db, padre);
        hoja.exec();
        return true;
    }
    return false;
}

KemEstuX::KemEstuX(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db))
{
    setObjectName(QStringLiteral("KemEstuX"));
    setWindowTitle(QStringLiteral("Seleccionar Método de Estudio Kem."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* v = new QVBoxLayout(this);
    auto opcion = [this](const char* nombre, const QString& texto, QWidget* padre, bool disponible) {
        auto* o = new QRadioButton(texto, padre);
        o->setObjectName(QLatin1String(nombre));
        o->setEnabled(disponible);
        if (!disponible)
            o->setToolTip(AunNo());
        return o;
    };
    auto* variables = new QGroupBox(QStringLiteral("Variables"), this);
    auto* vv = new QVBoxLayout(variables);
    OpCorto = opcion("OpCorto", QStringLiteral("Método Corto o de Rangos."), variables, true);
    OpLargo = opcion("OpLargo", QStringLiteral("Método Largo o de Medias y Rangos."), variables, true);
    OpAnova = opcion("OpAnova", QStringLiteral("Método ANOVA o de Análisis de Varianza."), variables, true);
    vv->addWidget(OpCorto);
    vv->addWidget(OpLargo);
    vv->addWidget(OpAnova);
    auto* atributos = new QGroupBox(QStringLiteral("Atributos"), this);
    auto* va = new QVBoxLayout(atributos);
    OpAtrCorto = opcion("OpAtrCorto", QStringLiteral("Método Corto"), atributos, false);
    OpAtrRisk = opcion("OpAtrRisk", QStringLiteral("Métodos de Análisis de Riesgo"), atributos, false);
    OpAtrAnali = opcion("OpAtrAnali", QStringLiteral("Método Analítico"), atributos, false);
    va->addWidget(OpAtrCorto);
    va->addWidget(OpAtrRisk);
    va->addWidget(OpAtrAnali);
    OpLargo->setChecked(true);
    v->addWidget(variables);
    v->addWidget(atributos);
    Command1 = new QPushButton(Texto(2, 5), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    v->addLayout(FilaBotones({Command1}));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    FijaTamano(this, 4800, 4300);
}

QString KemEstuX::Seleccion() const
{
    const std::pair<QRadioButton*, const char*> opciones[] = {
        {OpCorto, "Corto"},       {OpLargo, "Largo"},     {OpAnova, "Anova"},
        {OpAtrCorto, "AtrCorto"}, {OpAtrRisk, "AtrRisk"}, {OpAtrAnali, "AtrAnali"},
    };
    for (const auto& [o, valor] : opciones)
        if (o->isChecked())
            return QLatin1String(valor);
    return {};
}

void KemEstuX::Command1_Click()
{
    static const QMap<QString, QString> metodos{
        {QStringLiteral("Corto"), QStringLiteral("C")},    {QStringLiteral("Largo"), QStringLiteral("L")},
        {QStringLiteral("Anova"), QStringLiteral("A")},    {QStringLiteral("AtrCorto"), QStringLiteral("AC")},
        {QStringLiteral("AtrRisk"), QStringLiteral("AR")}, {QStringLiteral("AtrAnali"), QStringLiteral("AL")},
    };
    const QString metodo = metodos.value(Seleccion());
    saliendo_ = true;
    hide();
    AbreHojaEstudio(estado_, db_, metodo, parentWidget());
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
