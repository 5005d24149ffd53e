#pragma once

#include "HojaEstudio.h"

class QPushButton;

namespace kem {

// Worksheet of the calibration of one instrument against reference standards: the readings of each
// standard with its mean, accuracy and per cent error and their summary, the regression of the
// errors, the attribute checklist with the general disposition, and the uncertainty budget.
class KemCali2 : public HojaEstudio
{
    Q_OBJECT
public:
    KemCali2(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre = nullptr);

    // The checklist: its title (0) and the attribute names (1..10); the disposition (0) and
    // judgements (1..10).
    QLabel* Label4[11] = {};
    QLineEdit* Text4(int i) const;
    // The budget: its title (0) and the component names (1..10); the contributions (11..20) and
    // the expanded uncertainty (21) are result boxes. The coverage factor (0) and components (1..10).
    QLabel* Label5[22] = {};
    QLineEdit* Text5(int i) const;
    QPushButton* CmdCalcIn = nullptr;

    void CmdCalcIn_Click();

protected:
    void InstrumentoTraido(const FichaInstrumento& ficha) override;

private:
    void construyeLecturas();
    void construyeAtributos();
    void construyeIncertidumbre();
    void muestraTipo(const FichaTipo& tipo); // the names of the checklist and the budget

    bool iniciada_ = false; // loaded: entering the budget computes it
};

} // namespace kem
