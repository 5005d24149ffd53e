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

// The choice of method for a new bias study; "Aceptar" opens the worksheet of the chosen method.
class KemBiasX : public QDialog
{
    Q_OBJECT
public:
    KemBiasX(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

    QRadioButton *OpMI = nullptr, *OpGC = nullptr;
    QPushButton* Command1;

    QString Seleccion() const; // the code of the chosen method ("MI", "GC")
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
