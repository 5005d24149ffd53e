#pragma once

#include <QDialog>
#include <QSqlDatabase>

namespace kem {

struct EstadoGlobal;

// Instrument type record: adds, changes or shows one record of TIPO in the mode of ModoHoja.
class KemTipo2 : public QDialog
{
    Q_OBJECT
public:
    KemTipo2(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

private:
    EstadoGlobal& estado_;
    QSqlDatabase db_;
};

} // namespace kem
