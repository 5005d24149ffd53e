#pragma once

#include "HojaEstudio.h"
#include "Metodos.h"

#include <memory>
#include <QSqlDatabase>
#include <QString>

namespace kem {

struct EstadoGlobal;

// The worksheet windows of the method table, by the row's form name: what a study list, a method
// selector and kemcalc open.

// Whether this version has the worksheet of a method.
bool HayHoja(const MetodoEstudio* metodo);
// Whether this version has the worksheet of a table's stored method code.
bool HayHojaDe(const QString& tabla, const QString& codigo);

// The worksheet of a method, not yet shown; null when this version has none.
std::unique_ptr<HojaEstudio> CreaHoja(EstadoGlobal& estado, QSqlDatabase db, const MetodoEstudio* metodo,
                                      AperturaHoja apertura, QWidget* padre);
std::unique_ptr<HojaEstudio> CreaHojaEstudio(EstadoGlobal& estado, QSqlDatabase db, const QString& tabla,
                                             const QString& codigo, AperturaHoja apertura, QWidget* padre);

// Opens the worksheet of a table's method code modally in a mode on a key; false when that
// worksheet does not exist in this version.
bool AbreHojaEstudio(EstadoGlobal& estado, QSqlDatabase db, const QString& tabla, const QString& codigo,
                     AperturaHoja apertura, QWidget* padre);

// What a study list opens for the mode and key of the run's state: in "Alta" the method selector of
// its methods (or its only method's worksheet), otherwise the worksheet of the stored record's
// method. Nullopt when the list opens no worksheet; false when nothing was opened (the record is
// gone: said in a box). Throws ErrorDatos.
std::optional<bool> AbreDesdeLista(EstadoGlobal& estado, QSqlDatabase db, const QString& lista,
                                   QWidget* padre);

} // namespace kem
