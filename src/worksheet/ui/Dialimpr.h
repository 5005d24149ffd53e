#pragma once

#include "OpcionesImpresion.h"

#include <array>
#include <functional>
#include <QDialog>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace kem {

struct EstadoGlobal;

// The page preview of the chart print options: the page in inches and the slots on it.
class VistaPagina : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPixelesPorUnidad = 16; // 240 twips

    explicit VistaPagina(QWidget* padre = nullptr);

    // 'pagina' in inches (8.5 x 11 or 11 x 8.5); 'ranuras' in the same units; 'elegida' 0-based.
    void Pon(const QSizeF& pagina, const QVector<QRectF>& ranuras, int elegida);

    // Where the page lies in the widget.
    QRect Pagina() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QSizeF pagina_{8.5, 11};
    QVector<QRectF> ranuras_;
    int elegida_ = 0;
};

// The chart print options ("Opciones de Impresión de Gráficas"): charts per page, the size, place,
// colour and line width of each chart slot, a page preview, and "Aceptar" that stores them in the
// run's options and in the options file. The control arrays are 0-based: slot 1 is index 0.
class Dialimpr : public QDialog
{
    Q_OBJECT
public:
    // 'impresora' is the printer whose orientation the preview follows and "Configurar" sets up.
    Dialimpr(EstadoGlobal& estado, QPrinter& impresora, QWidget* padre = nullptr);

    QGroupBox* Frame1; // page
    QPushButton* bConfImpre;
    QCheckBox* Avanzar;
    QGroupBox* Frame2; // size and colour
    std::array<QLineEdit*, 4> Alto, MargSup, Ancho, MargIzq, Lineas;
    std::array<QCheckBox*, 4> ByN, Fondos;
    QLineEdit* TGra;
    std::array<QRadioButton*, 4> opnP;
    VistaPagina* Picture1;
    QPushButton* bAceptar;

    // The slot whose fields are shown (0-based).
    int Elegida() const { return elegida_; }
    // The charts per page in force in the window.
    int Cuenta() const { return cuenta_; }

    // For tests: replaces the page set-up dialog; returns true when accepted.
    using ConfiguraPagina = std::function<bool(QPrinter&)>;
    void PonConfigurador(ConfiguraPagina f) { configura_ = std::move(f); }

    void TGra_Change();
    void opnP_Click(int ranura);
    void bConfImpre_Click();
    void bAceptar_Click();
    // Keeps every slot on the page, writes the kept values back into the fields, redraws. A field
    // being typed in is rewritten only when its value changes.
    void DibujaVista() { DibujaVista(false); }

private:
    OpcionesImpresion::Ranura Ranura(int i) const;
    void PonRanura(int i, const OpcionesImpresion::Ranura& r);
    void MuestraRanura(int i);
    void DibujaVista(bool reescribeTodo);
    void CampoCambiado(int i, QLineEdit* campo, double minimo);

    EstadoGlobal& estado_;
    QPrinter& impresora_;
    ConfiguraPagina configura_;
    int cuenta_ = 1;
    int elegida_ = 0;
};

} // namespace kem
