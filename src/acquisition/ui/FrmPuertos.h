#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace kem {

struct EstadoGlobal;

// The serial port map: the device path of each port number 1 to 4, chosen among the ports the
// system reports or typed (a pseudo-terminal, for example). Kept in Vdk/PUERTOS.VDK.
class FrmPuertos : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPuertos(EstadoGlobal& estado, QWidget* padre = nullptr);

    QComboBox* cboRuta[5] = {}; // 1..4
    QTreeWidget* lstPuertos;    // the ports found on the system
    QLabel* lblDetectados;
    QPushButton *cmdActualizar, *cmdAceptar, *cmdCancelar;

    // Fills the list of system ports again and offers them in the boxes.
    void cmdActualizar_Click();
    void cmdAceptar_Click();

private:
    void usaDetectado();
    EstadoGlobal& estado_;
    QString cargada_[5]; // each box's path as the window opened (the file's or the default)
    int ultimaFila_ = 1; // the box a double click in the list fills
};

} // namespace kem
