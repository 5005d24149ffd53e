#include "DefinicionHoja.h"

#include "Hoja.h"

namespace kem {

const CampoCabecera* DefinicionHoja::Campo(int indice) const
{
    for (const CampoCabecera& c : cabecera)
        if (c.indice == indice)
            return &c;
    return nullptr;
}

const CuentaCabecera* DefinicionHoja::Cuenta(int indice) const
{
    for (const CuentaCabecera& c : cuentas)
        if (c.indice == indice)
            return &c;
    return nullptr;
}

const DivisorCabecera* DefinicionHoja::Divisor(int indice) const
{
    for (const DivisorCabecera& d : divisores)
        if (d.indice == indice)
            return &d;
    return nullptr;
}

QVector<DivisorCabecera> DefinicionHoja::DivisoresNoPositivos(const QMap<int, QString>& texto) const
{
    QVector<DivisorCabecera> malos;
    for (const DivisorCabecera& d : divisores)
        if (Campo(d.indice) && !DivisorPositivo(texto.value(d.indice)))
            malos << d;
    return malos;
}

int DefinicionHoja::IndicePestana(RolPestana rol) const
{
    for (int i = 0; i < pestanas.size(); ++i)
        if (pestanas[i].rol == rol)
            return i;
    return -1;
}

} // namespace kem
