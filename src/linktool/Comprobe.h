#pragma once

#include "EnlaceTcp.h"
#include "SesionSerie.h"

#include <functional>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTabWidget;

namespace kem {

// The link analyser window: serial terminal, TCP client and TCP server tabs.
class Comprobe : public QWidget
{
    Q_OBJECT
public:
    // rutaPrograma: the program folder, ending in "/".
    explicit Comprobe(const QString& rutaPrograma, QWidget* padre = nullptr);

    SesionSerie* sesion() { return &sesion_; }
    ClienteTcp* cliente() { return &cliente_; }
    ServidorTcp* servidor() { return &servidor_; }
    bool VistaCodigos = false;
    // What the data view Text2 holds, byte for byte (a text box cannot keep a lone CR).
    QByteArray DatosVista;
    void MuestraVista();

    // The logs as kept, newest line first, each line ended by CR LF.
    QString bitacoraSerie, bitacoraCliente, bitacoraServidor;

    // What ends the program (Cancel on an unexpected port event); tests replace it.
    std::function<void()> terminaPrograma;
    // Chooses the printer; false cancels. Shows the print dialog unless a test replaces it.
    std::function<bool(QPrinter&)> eligeImpresora;
    // Draws the window's image scaled to the page.
    bool imprimeEn(QPrinter& impresora);

    QTabWidget* SSTab1;
    // Serial tab.
    QGroupBox *Frame1, *Frame2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
    QLineEdit *Text3, *txtNivel, *Buff, *txtComando, *Text7;
    QComboBox *cbBaudios, *cbParam, *cbProto, *cbTerm;
    QCheckBox *Check1, *Check2;
    QPushButton *CmdAbrir, *CmdCerrar, *CmdEnviar, *CmdLeer, *CmdHexa, *CmdImprimir, *CmdGuardar;
    QPlainTextEdit *txtMsg, *Text2;
    QLabel *lblMemLeido, *lblLeido;
    // Client tab.
    QLabel *Label18, *Label12, *Label11, *shpGo, *shpWait, *shpError;
    QLineEdit *txtRemoteHost, *txtRemotePort, *txtIPEnviar;
    QPushButton *cmdIPConectar, *cmdIPCerrar, *cmdIPEnviar;
    QPlainTextEdit *txtIPMsg, *txtIPClient;
    // Server tab.
    QLabel *Label16, *Label14, *Label13, *label20, *Label15, *Label17;
    QLineEdit *txtHost, *txtIPLocal, *txtTCPLocal, *txtConnections, *txtResponse, *txtSocket;
    QPushButton *cmdEscuchar, *cmdSrvEnviar;
    QPlainTextEdit* txtServerMsg;

    void CmdAbrir_Click();
    void CmdCerrar_Click();
    void CmdEnviar_Click();
    void CmdLeer_Click();
    void CmdHexa_Click();
    void CmdImprimir_Click();
    void CmdGuardar_Click();
    void cmdIPConectar_Click();
    void cmdIPEnviar_Click();
    void cmdIPCerrar_Click();
    void cmdEscuchar_Click();
    void cmdSrvEnviar_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* creaPestanaSerie();
    QWidget* creaPestanaCliente();
    QWidget* creaPestanaServidor();
    void PonTextos();
    void ListasPorOmision();
    void txtComando_Change();
    void SSTab1_Click(int pestana);
    void ponEstadoAbierto(bool abierto);
    void ponLampara(ClienteTcp::Lampara l);
    void EventoImprevisto(int codigo);
    static void Registra(QString& bitacora, QPlainTextEdit* caja, const QString& texto);

    QString rutaDatos_; // default folder of the saved log
    SesionSerie sesion_;
    ClienteTcp cliente_;
    ServidorTcp servidor_;
    QByteArray recibidoCliente_;
    bool textosPuestos_ = false;
};

} // namespace kem
