#include "KemBiasX.h"

#include "EstadoGlobal.h"
#include "HojaEstudio.h"
#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kem {

KemBiasX::KemBiasX(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db))
{
    setObjectName(QStringLiteral("KemBiasX"));
    setWindowTitle(QStringLiteral("Seleccionar Método de Estudio del Bias"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* v = new QVBoxLayout(this);
    // The option texts are those of the worksheets' captions.
    for (const MetodoEstudio& m : Metodos()) {
        if (m.selector != objectName() || m.opcion.isEmpty())
            continue;
        const int entrada = m.definicion ? m.definicion().entradaMetodo : 0;
        auto* o = new QRadioButton(entrada ? Texto(25, entrada) : m.textoOpcion, this);
        o->setObjectName(m.opcion);
        o->setEnabled(HayHoja(&m));
        v->addWidget(o);
        opciones_.append({o, &m});
    }
    OpMI = findChild<QRadioButton*>(QStringLiteral("OpMI"));
    OpGC = findChild<QRadioButton*>(QStringLiteral("OpGC"));
    if (OpGC)
        OpGC->setChecked(true);
    Command1 = new QPushButton(QStringLiteral("Aceptar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    v->addSpacing(Twips(120));
    v->addLayout(FilaBotones({Command1}));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    FijaTamano(this, 4800, 2200);
}

QString KemBiasX::Seleccion() const
{
    for (const auto& [o, metodo] : opciones_)
        if (o->isChecked())
            return metodo->codigo;
    return {};
}

void KemBiasX::Command1_Click()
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

void KemBiasX::closeEvent(QCloseEvent* e)
{
    // No close box: the only way out is "Aceptar".
    if (!saliendo_)
        e->ignore();
}

void KemBiasX::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

} // namespace kem
