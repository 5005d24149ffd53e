#include "KemTipo2.h"

namespace kem {

KemTipo2::KemTipo2(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db))
{
}

} // namespace kem
