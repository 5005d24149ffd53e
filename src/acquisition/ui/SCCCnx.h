#pragma once

#include <QDialog>
#include <QSqlDatabase>

namespace kem {

struct EstadoGlobal;

// Connection profiles (table CONE): the profile grid; a double click on a row chooses its key.
class SCCCnx : public QDialog
{
    Q_OBJECT
public:
    SCCCnx(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre = nullptr);

Q_SIGNALS:
    // The key of the profile chosen with a double click (for the instrument window).
    void claveElegida(const QString& clave);

private:
    EstadoGlobal& estado_;
    QSqlDatabase db_;
};

} // namespace kem
