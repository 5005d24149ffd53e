/*
 * Opens a window's database and, when TablasQueFaltan reports missing tables, asks whether to
 * create them, with No as the default answer. On Yes it runs the versioned upgrade first and then
 * creates whatever is still missing, with the wait cursor restored on success and on failure. Any
 * ErrorDatos, including one rethrown from that block, is shown in a box naming module and routine,
 * and the result is then empty.
 */
#include "BaseVentana.h"

#include "BaseDatos.h"
#include "Dialogos.h"
#include "Textos.h"
#include "VersionEsquema.h"

#include <QApplication>

namespace kem {

std::optional<QSqlDatabase> BaseDeVentana(QWidget* padre, const QString& cadena, const QString& modulo,
                                          const QString& rutina)
{
    try {
        QSqlDatabase db = AbreBaseDatos(cadena);
        const QStringList faltan = TablasQueFaltan(db);
        if (!faltan.isEmpty()) {
            auto r =
                Dialogos::Muestra(padre,
                                  Texto(69, 6) + QStringLiteral("\n") + faltan.join(QStringLiteral(", ")) +
                                      QStringLiteral("\n\n") + Texto(69, 7),
                                  Icono::Pregunta, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (r != QMessageBox::Yes)
                return std::nullopt;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                // What a later version adds comes with its version number; a table of the first
                // version is created alone.
                ActualizaEsquema(db);
                // The missing tables are listed again after the upgrade, so only the ones its
                // steps did not add are created here.
                CreaTablas(db, TablasQueFaltan(db));
            } catch (...) {
                QApplication::restoreOverrideCursor();
                throw;
            }
            QApplication::restoreOverrideCursor();
        }
        return db;
    } catch (const ErrorDatos& e) {
        Dialogos::Error(padre, modulo, rutina, e.numero(), e.descripcion());
    }
    return std::nullopt;
}

} // namespace kem
