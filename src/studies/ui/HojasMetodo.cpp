#include "HojasMetodo.h"

#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Filtro.h"
#include "KemBiasGC.h"
#include "KemBiasT1.h"
#include "KemBiasX.h"
#include "KemCali2.h"
#include "KemEstuA.h"
#include "KemEstuAC.h"
#include "KemEstuAHT.h"
#include "KemEstuAL.h"
#include "KemEstuC.h"
#include "KemEstuL.h"
#include "KemEstuX.h"
#include "KemLine2.h"
#include "KemStab2.h"
#include "Recordset.h"
#include "Textos.h"

#include <functional>
#include <QMap>

namespace kem {

namespace {

using FabricaHoja =
    std::function<std::unique_ptr<HojaEstudio>(EstadoGlobal&, QSqlDatabase, AperturaHoja, QWidget*)>;
template <class Hoja> FabricaHoja Fabrica()
{
    return [](EstadoGlobal& e, QSqlDatabase db, AperturaHoja a, QWidget* p) {
        return std::make_unique<Hoja>(e, std::move(db), std::move(a), p);
    };
}

// The window of each worksheet form of the method table.
const QMap<QString, FabricaHoja>& Ventanas()
{
    static const QMap<QString, FabricaHoja> v{
        {QStringLiteral("KemEstuC"), Fabrica<KemEstuC>()},
        {QStringLiteral("KemEstuL"), Fabrica<KemEstuL>()},
        {QStringLiteral("KemEstuA"), Fabrica<KemEstuA>()},
        {QStringLiteral("KemEstuAC"), Fabrica<KemEstuAC>()},
        {QStringLiteral("KemEstuAL"), Fabrica<KemEstuAL>()},
        {QStringLiteral("KemEstuAHT"), Fabrica<KemEstuAHT>()},
        {QStringLiteral("KemBiasMI"), Fabrica<KemBiasMI>()},
        {QStringLiteral("KemBiasGC"), Fabrica<KemBiasGC>()},
        {QStringLiteral("KemBiasT1"), Fabrica<KemBiasT1>()},
        {QStringLiteral("KemStab2"), Fabrica<KemStab2>()},
        {QStringLiteral("KemCali2"), Fabrica<KemCali2>()},
        {QStringLiteral("KemLine2"), Fabrica<KemLine2>()},
    };
    return v;
}

// The method selectors, by form name: each offers the methods that name it.
using FabricaSelector = std::function<void(EstadoGlobal&, QSqlDatabase, QWidget*)>;
const QMap<QString, FabricaSelector>& Selectores()
{
    static const QMap<QString, FabricaSelector> v{
        {QStringLiteral("KemEstuX"),
         [](EstadoGlobal& e, QSqlDatabase db, QWidget* p) {
             KemEstuX x(e, std::move(db), p);
             x.exec();
         }},
        {QStringLiteral("KemBiasX"),
         [](EstadoGlobal& e, QSqlDatabase db, QWidget* p) {
             KemBiasX x(e, std::move(db), p);
             x.exec();
         }},
    };
    return v;
}

} // namespace

bool HayHoja(const MetodoEstudio* metodo)
{
    return metodo && metodo->Disponible() && Ventanas().contains(metodo->ventana);
}

bool HayHojaDe(const QString& tabla, const QString& codigo)
{
    return HayHoja(MetodoDeCodigo(tabla, codigo));
}

std::unique_ptr<HojaEstudio> CreaHoja(EstadoGlobal& estado, QSqlDatabase db, const MetodoEstudio* metodo,
                                      AperturaHoja apertura, QWidget* padre)
{
    if (!HayHoja(metodo))
        return nullptr;
    return Ventanas().value(metodo->ventana)(estado, std::move(db), std::move(apertura), padre);
}

std::unique_ptr<HojaEstudio> CreaHojaEstudio(EstadoGlobal& estado, QSqlDatabase db, const QString& tabla,
                                             const QString& codigo, AperturaHoja apertura, QWidget* padre)
{
    return CreaHoja(estado, std::move(db), MetodoDeCodigo(tabla, codigo), std::move(apertura), padre);
}

bool AbreHojaEstudio(EstadoGlobal& estado, QSqlDatabase db, const QString& tabla, const QString& codigo,
                     AperturaHoja apertura, QWidget* padre)
{
    const std::unique_ptr<HojaEstudio> hoja =
        CreaHojaEstudio(estado, std::move(db), tabla, codigo, std::move(apertura), padre);
    if (!hoja)
        return false;
    hoja->exec();
    return true;
}

std::optional<bool> AbreDesdeLista(EstadoGlobal& estado, QSqlDatabase db, const QString& lista,
                                   QWidget* padre)
{
    const QVector<const MetodoEstudio*> metodos = MetodosDeLista(lista);
    if (metodos.isEmpty())
        return std::nullopt;
    const MetodoEstudio* primero = metodos.first();
    if (estado.ModoHoja == u"Alta") {
        if (!primero->selector.isEmpty() && Selectores().contains(primero->selector)) {
            Selectores().value(primero->selector)(estado, std::move(db), padre);
            return true;
        }
        return AbreHojaEstudio(estado, std::move(db), primero->tabla, primero->codigo, AperturaDe(estado),
                               padre);
    }
    const DefinicionHoja def = primero->definicion();
    QString codigo = primero->codigo;
    {
        Recordset rs(db, def.tabla);
        rs.Abre(Filtro::Clave(def.campoClave, estado.ClaveActual));
        if (rs.EOF_()) {
            Dialogos::Muestra(padre, estado.ClaveActual + QStringLiteral(": ") + Texto(0, 43), Icono::Aviso);
            return false;
        }
        if (!def.campoMetodo.isEmpty())
            codigo = rs.Texto(def.campoMetodo);
    }
    return AbreHojaEstudio(estado, std::move(db), def.tabla, codigo, AperturaDe(estado), padre);
}

} // namespace kem
