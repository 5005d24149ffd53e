#pragma once

#include "HojaEstudio.h"
#include "HojasMetodo.h"

#include <memory>
#include <QDialog>
#include <QPair>
#include <QSqlDatabase>
#include <QVector>

class QRadioButton;
class QPushButton;

namespace kem {

struct EstadoGlobal;

// The choice of method for a new R&R study; "Aceptar" opens the worksheet of the chosen method.
class KemEstuX : public QDialog
{
    Q_OBJECT
public:
    KemEstuX(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

    QRadioButton *OpCorto, *OpLargo, *OpAnova, *OpAtrCorto, *OpAtrRisk, *OpAtrAnali;
    QPushButton* Command1;

    QString Seleccion() const; // the code of the chosen method ("C", "L", ...)
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    EstadoGlobal& estado_;
    QSqlDatabase db_;
    bool saliendo_ = false;
    QVector<QPair<QRadioButton*, const MetodoEstudio*>> opciones_;
};

} // namespace kem
