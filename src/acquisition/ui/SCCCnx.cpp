#include "SCCCnx.h"

namespace kem {

SCCCnx::SCCCnx(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : QDialog(padre), estado_(estado), db_(std::move(db))
{
}

} // namespace kem
