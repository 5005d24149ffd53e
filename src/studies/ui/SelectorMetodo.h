#pragma once

#include "HojasMetodo.h"

#include <QDialog>
#include <QPair>
#include <QSqlDatabase>
#include <QVector>

class QRadioButton;
class QPushButton;

namespace kem {

struct EstadoGlobal;

// A dialog that asks which method a new study uses: one option per method of the method table that
// names this selector; "Aceptar" opens the worksheet of the chosen method in "Alta". It has no close
// box and Escape does not close it.
class SelectorMetodo : public QDialog
{
    Q_OBJECT
public:
    SelectorMetodo(EstadoGlobal& estado, QSqlDatabase db, const QString& nombre, QWidget* padre);

    QPushButton* Command1 = nullptr;

    QString Seleccion() const; // the code of the chosen method
    void Command1_Click();

protected:
    // The option of a method, enabled when its worksheet exists; named as the method's option.
    QRadioButton* AgregaOpcion(const MetodoEstudio& metodo, const QString& texto, QWidget* padre);
    // The methods this selector offers, in order.
    QVector<const MetodoEstudio*> Ofrecidos() const;
    // "Aceptar", the default button.
    QPushButton* CreaAceptar(const QString& texto);
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    EstadoGlobal& estado_;
    QSqlDatabase db_;
    bool saliendo_ = false;
    QVector<QPair<QRadioButton*, const MetodoEstudio*>> opciones_;
};

} // namespace kem
