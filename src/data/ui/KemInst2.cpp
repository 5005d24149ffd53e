#include "KemInst2.h"

namespace kem {

KemInst2::KemInst2(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db))
{
}

} // namespace kem
