#pragma once

#include <QSqlDatabase>
#include <optional>

class QWidget;

namespace kem {

// Opens the database of the connection in use for a window: reports a failure in a box
// (module and routine named) and, when tables are missing, asks whether to create them.
// Empty when the window cannot go on.
std::optional<QSqlDatabase> BaseDeVentana(QWidget* padre, const QString& modulo, const QString& rutina);

} // namespace kem
