#pragma once

#include "ArregloCeldas.h"
#include "DisenoRejilla.h"
#include "ParteHoja.h"
#include "ResultadoEstudio.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QString>

class QWidget;

namespace kem {

class RejillaHoja;

// A grid part of a worksheet: its table on a tab page, with its own cell array and design. What may
// be typed, pasted, edited and how cells are painted follow the design; the frame lays it out,
// loads, saves, locks and computes it.
class ParteRejilla : public QObject, public ParteHoja
{
    Q_OBJECT
public:
    // Runs a handler under the worksheet's error guard, by routine name.
    using Guardia = std::function<void(const QString& rutina, const std::function<void()>& f)>;

    // enEntrada: the computation reads its cells among the further grids (EntradaHoja::rejillas);
    // the readings grid's are given apart.
    ParteRejilla(std::unique_ptr<DisenoRejilla> diseno, const QString& nombre, int pestana, bool enEntrada,
                 const ResultadoEstudio& resultado, QWidget* pagina, Guardia guardia);
    ~ParteRejilla() override;

    RejillaHoja* Tabla() const { return tabla_; }
    ArregloCeldas& Celdas() { return celdas_; }
    const ArregloCeldas& Celdas() const { return celdas_; }
    DisenoRejilla& Diseno() const { return *diseno_; }
    QString Nombre() const { return nombre_; }

    int Pestana() const override { return pestana_; }
    // Every cell blank, laid out for the counts.
    void Nueva(const CuentasHoja& cuentas) override;
    // Laid out for new counts, keeping the cells that survive.
    void Ajusta(const CuentasHoja& cuentas);
    // The cells of a stored record ('campo' gives a column by name).
    void Carga(const LeeCampo& campo, const CuentasHoja& cuentas) override;
    // The columns a save writes.
    CamposRegistro Campos(const CuentasHoja& cuentas) const override
    {
        return diseno_->CamposLecturas(celdas_, cuentas);
    }
    // Read-only: typing and pasting are refused.
    void Bloquea() override;
    void Entrada(EntradaHoja& entrada) const override;
    // Painted again after a computation, with the columns of the counts it used.
    void MuestraCalculo(const CuentasHoja& usadas);

Q_SIGNALS:
    // The user changed a cell (typing or pasting).
    void cambiada(int fila, int col);

private:
    void ponColumnas();

    std::unique_ptr<DisenoRejilla> diseno_;
    ArregloCeldas celdas_;
    QString nombre_;
    int pestana_;
    bool enEntrada_;
    const ResultadoEstudio& resultado_;
    RejillaHoja* tabla_ = nullptr;
    Guardia guardia_;
};

} // namespace kem
