#pragma once

#include <optional>
#include <QSqlDatabase>

class QWidget;

namespace kem {

// Opens the database of a connection text for a window: reports a failure in a box
// (module and routine named) and, when tables are missing, asks whether to create them.
// Empty when the window cannot go on.
std::optional<QSqlDatabase> BaseDeVentana(QWidget* padre, const QString& cadena, const QString& modulo,
                                          const QString& rutina);

} // namespace kem
