#include "SelectorMetodo.h"

#include "EstadoGlobal.h"
#include "HojaEstudio.h"
#include "Metodos.h"
#include "Textos.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace kem {

SelectorMetodo::SelectorMetodo(EstadoGlobal& estado, QSqlDatabase db, const QString& nombre, QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db))
{
    setObjectName(nombre);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QVector<const MetodoEstudio*> SelectorMetodo::Ofrecidos() const
{
    QVector<const MetodoEstudio*> r;
    for (const MetodoEstudio& m : Metodos())
        if (m.selector == objectName() && !m.opcion.isEmpty())
            r.append(&m);
    return r;
}

QRadioButton* SelectorMetodo::AgregaOpcion(const MetodoEstudio& metodo, const QString& texto, QWidget* padre)
{
    auto* o = new QRadioButton(texto, padre);
    o->setObjectName(metodo.opcion);
    const bool disponible = HayHoja(&metodo);
    o->setEnabled(disponible);
    if (!disponible)
        o->setToolTip(Texto(68, 0)); // its worksheet is not in this version
    opciones_.append({o, &metodo});
    return o;
}

QPushButton* SelectorMetodo::CreaAceptar(const QString& texto)
{
    Command1 = new QPushButton(texto, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    return Command1;
}

QString SelectorMetodo::Seleccion() const
{
    for (const auto& [o, metodo] : opciones_)
        if (o->isChecked())
            return metodo->codigo;
    return {};
}

void SelectorMetodo::Command1_Click()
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

void SelectorMetodo::closeEvent(QCloseEvent* e)
{
    // No close box: the only way out is "Aceptar".
    if (!saliendo_)
        e->ignore();
}

void SelectorMetodo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

} // namespace kem
