#pragma once

#include <QDialog>
#include <QSqlDatabase>

namespace kem {

struct EstadoGlobal;

// Instrument record: adds, changes or shows one record of INST in the mode of ModoHoja.
class KemInst2 : public QDialog
{
    Q_OBJECT
public:
    KemInst2(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

private:
    EstadoGlobal& estado_;
    QSqlDatabase db_;
};

} // namespace kem
