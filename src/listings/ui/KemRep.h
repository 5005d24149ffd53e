#pragma once

#include "FormulaListado.h"

#include <functional>
#include <QDate>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kem {

struct EstadoGlobal;
class PreviewCR9;

// "Listados": titles, sort fields with a range, two selection conditions; BPreparar shows the listing.
class KemRep : public QWidget
{
    Q_OBJECT
public:
    // reporte: "KEMRINS" / "KEMREST" / "KEMRCAL" followed by the language.
    KemRep(EstadoGlobal& estado, const QString& reporte, QWidget* padre = nullptr);

    QGroupBox *Frame3, *Frame1[2], *Frame2;
    QLineEdit *Titulo1, *Titulo2, *ClaIni, *ClaFin, *SelCondi1, *SelCondi2;
    QComboBox *Combo1, *Combo2, *Combo3, *Combo4, *cboSelComp1, *cboSelComp2;
    QRadioButton *Option1, *Option2, *Option3, *Option4, *Option5, *Option6;
    QPushButton* BPreparar;

    // What the controls hold.
    EntradaListado Entrada() const;
    // Prepares the viewer without showing it; null (after the messages) when the choices cannot be
    // listed or the viewer cannot load.
    PreviewCR9* Prepara();
    void BPreparar_Click();

    // Today's date for date conditions (tests fix it).
    std::function<QDate()> Hoy = [] { return QDate::currentDate(); };

private:
    void Combo1_Click();
    void condicion_Click(QComboBox* campo, QLineEdit* valor);

    EstadoGlobal& estado_;
    QString reporte_;
    Listado listado_;
    bool rangoCambiado_ = false; // the range boxes changed since the field was chosen
};

} // namespace kem
