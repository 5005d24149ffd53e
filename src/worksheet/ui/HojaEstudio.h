#pragma once

#include <optional>
#include <QVariantMap>

#include "ArregloCeldas.h"
#include "ColaCaptura.h"
#include "GuardaEstudio.h"
#include "HojaImprimible.h"
#include "Lienzo.h"
#include "OrdenLectura.h"
#include "PiezasHoja.h"

#include <functional>
#include <QDialog>
#include <QMap>
#include <QSqlDatabase>

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTimer;

namespace kem {

struct EstadoGlobal;
class CuadroGrafica;
class GuardadoHoja;
class ParteCabecera;
class ParteGrafica;
class ParteHoja;
class ParteRejilla;
class RejillaHoja;

// How a worksheet is opened: its mode ("Alta", "Cambio", "Consulta") and the key of the record.
struct AperturaHoja
{
    QString modo;
    QString clave;
};
// The mode and key a list has noted in the run's state.
AperturaHoja AperturaDe(const EstadoGlobal& estado);

// A caption label.
QLabel* Rotulo(const QString& texto, QWidget* padre, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter);

// The frame every study worksheet shares: the tabs of its plan and the parts on them (the header and
// its fields, the readings grid with its reading order, further grids, chart surfaces), the results;
// load, save, the instrument lookup and the computation in the three modes, over every part. A
// worksheet gives its pieces (definition, grid designs, computation, charts), lays out its results
// and calls Inicia() at the end of its constructor. Every event handler runs under one error guard:
// an error is reported in the worksheet's error box and the window stays usable.
class HojaEstudio : public QDialog, public HojaImprimible
{
    Q_OBJECT
public:
    HojaEstudio(EstadoGlobal& estado, QSqlDatabase db, PiezasHoja piezas, AperturaHoja apertura,
                QWidget* padre = nullptr);
    ~HojaEstudio() override;

    QTabWidget* SSTab1;
    QMap<int, QLineEdit*> Text1; // header fields (17, the remarks, is Text1Obser)
    QPlainTextEdit* Text1Obser = nullptr;
    QComboBox* CInstr;
    QDateEdit* dtpFecha;
    QMap<int, QLabel*> Label1;   // field labels; Label1[25] is the capture mode
    QScrollBar* VScroll[5] = {}; // 1..4
    RejillaHoja* Table2;
    QLabel* Diagnostico;
    QLabel* lblMetodo;
    QMap<QString, QLabel*> etiquetas; // result boxes by control name ("lblKemTol", "lblPV(3)")
    QPushButton *BCalculo, *BAleaPrev, *BAleaProx, *BFuente, *BColor;
    QPushButton *BGuardar, *BImpreForm, *BSalir;
    QComboBox* Combo1 = nullptr; // chart choice, when the method has several charts
    CuadroGrafica* G1;

    const DefinicionHoja& definicion() const { return piezas_.definicion; }
    EstadoGlobal& estado() { return estado_; }
    ArregloCeldas& celdas();
    const ResultadoEstudio& Resultado() const { return resultado_; }
    // The warnings of the last computation, as shown with TextoAviso under objectName().
    const QVector<AvisoCalculo>& AvisosMostrados() const { return avisosMostrados_; }
    bool Consulta() const { return consulta_; }
    QString Texto1(int i) const;
    void PonTexto1(int i, const QString& t);
    // The counts of the header within their limits.
    CuentasHoja Cuentas() const;

    // Frame routines, by their names.
    void TraeInstDescr();
    void PrenderBotones(bool valor);
    void LimitaCampo(int indice);
    // A divisor field the user changed and left without a number above 0: says so and goes back to it.
    void CompruebaDivisor(int indice);
    void SincroBarras();
    void AleaL();
    void MueveCursor();
    void Recalcular();

    // Event handlers, callable by tests.
    void BCalculo_Click();
    void BGuardar_Click();
    void BSalir_Click() { reject(); }
    void BAleaPrev_Click();
    void BAleaProx_Click();
    void BFuente_Click();
    void BColor_Click();
    void BImpreForm_Click();
    void SSTab1_Click(int pestana);

    // A reading from the instrument: written into the current grid cell as if typed (or into
    // column 1 of the current row), then the cursor moves to the next empty cell of the reading
    // order. Readings that come while the grid cannot take them (another tab shown, a box open, a
    // cell being edited) wait and are placed in order as soon as it can. When every cell of the
    // order holds a reading, further readings are refused (one beep each) until the user moves
    // the cursor. False when refused.
    // Readings waiting from one instrument are never placed in a study of another: choosing
    // another instrument, or one without a connection, drops them and the capture status says
    // how many.
    bool RecibeLectura(const QString& valor, bool columnaUno = false);
    int LecturasEnEspera() const { return cola_.EnEspera(); }
    int LecturasRechazadas() const { return cola_.Rechazadas(); }
    int LecturasDescartadas() const { return cola_.Descartadas(); }
    // The device parser's refusals since the port was opened, and the warning of the last one:
    // counted in the capture status, not shown one by one.
    void PonRechazosCaptura(int rechazos, const QString& ultimo);
    int RechazosCaptura() const { return cola_.Rechazos(); }
    // Places the waiting readings when the grid can take them.
    void ColocaPendientes();
    // The capture line of the header: the port opener's label and the capture status.
    QString EstadoCaptura() const;
    // A text that reads as a number the computations cannot use (not finite, or its square
    // is not): refused at typing and at capture.
    static bool NumeroInutilizable(const QString& texto) { return ColaCaptura::NumeroInutilizable(texto); }

    // Changes not saved yet.
    bool Modificada() const { return modificado_; }
    // Leaving with unsaved changes asks first: save, discard or stay.
    void reject() override;

    // The reading order and its current step (1-based).
    const QVector<PasoLectura>& OrdenLectura() const { return orden_.Pasos(); }
    int Paso() const { return orden_.Paso(); }
    void PonAzar(std::function<double()> azar) { orden_.PonAzar(std::move(azar)); }

    // The capture layer opens the instrument's port: it receives the connection (empty for an
    // instrument without one, or not in the inventory) and the port number, and returns the
    // capture label text. Without it capture stays manual.
    using AbridorPuerto = std::function<QString(HojaEstudio& hoja, const QString& conexion, int puerto)>;
    static void PonAbridorPuerto(AbridorPuerto f);

    QDate Fecha() const;
    // Header data of the charts.
    EncabezadoDatos Encabezado(const QString& titulo) const;
    // Draws the current chart again.
    void Redibuja();
    // The chart as an image (tests, screenshots).
    QImage ImagenGrafica(const QSize& tamano = QSize(640, 480)) const;
    bool DibujaGraficaActual(LienzoGraf& l) const;
    QWidget* PaginaPestana(int i) const { return paginas_.value(i); }
    QWidget* Pagina(RolPestana rol) const;

    // Printing: the chart tab draws the current chart.
    EstadoGlobal& EstadoImpresion() override { return estado_; }
    const PaginaHoja& PaginaImpresa() const override { return piezas_.definicion.pagina; }
    const DisenoImpresion& DisenoImpreso() const override { return piezas_.definicion.impresion; }
    QVector<PestanaImpresa> PestanasImpresas() const override;
    int PestanaActual() const override;
    void SeleccionaPestana(int indice) override;
    QString NombreDocumento() const override { return Texto1(0); }
    QWidget* VentanaImpresion() override { return this; }
    void ProtegeImpresion(const std::function<void()>& f) override;

    // Runs an event handler under the error guard: an error is reported in the box of the routine
    // (silent numbers aside) and the wait cursor is put back.
    void Protege(const QString& rutina, const std::function<void()>& f);

Q_SIGNALS:
    // Another instrument was chosen (or one without a connection): what the capture holds from
    // the previous one is to be dropped.
    void instrumentoCambiado();

protected:
    // After each instrument lookup, for a window that shows more of it (the labels of its type);
    // 'ficha' does not exist when the key is not in the inventory.
    virtual void InstrumentoTraido(const FichaInstrumento&) {}
    void Inicia(); // loads the record; the subclass constructor ends with it

    QHBoxLayout* FilaBajoRejilla() const { return filaBajoRejilla_; } // between the step and compute buttons

    // A result box: a sunken label kept in 'etiquetas' under its control name.
    QLabel* CajaResultado(const QString& nombre, QWidget* padre, int anchoTwips,
                          Qt::Alignment alineacion = Qt::AlignCenter);
    // The disposition under the results of a tab.
    void ColocaDiagnostico(QBoxLayout* v, QWidget* pagina);

    EstadoGlobal& estado_;
    QSqlDatabase db_;

private:
    void construye();
    CamposRegistro camposPartes() const; // the columns of every part a save writes
    void carga();
    void recarga(const QString& numero); // the record of a key, loaded again over what is shown
    bool guarda();                       // true when the study was saved
    void bloquea();
    void muestraCalculo(const ErrorArchivo& criterios);
    EntradaHoja Entrada() const;
    // The computation of a stored record (column -> value), apart from what the window shows.
    ResultadoEstudio calculaRegistro(const QVariantMap& registro) const;
    void avisaError(const QString& rutina, long numero, const QString& descripcion);
    bool eventFilter(QObject* o, QEvent* e) override;
    bool rejillaDisponible() const;
    RejillaCaptura rejillaCaptura(); // the grid and its order, for the capture queue
    void muestraEstadoCaptura();     // the status labels; the retry timer runs while readings wait
    void marcaModificada();

    PiezasHoja piezas_;
    AperturaHoja apertura_;
    QVector<ParteHoja*> partes_;               // every part, the header first
    ParteCabecera* cabecera_ = nullptr;        // the header and the fields
    ParteRejilla* rejilla_ = nullptr;          // the readings grid (Table2)
    QVector<ParteRejilla*> otrasRejillas_;     // further grids, each on its tab
    ParteGrafica* grafica_ = nullptr;          // the charts tab
    QMap<int, ParteGrafica*> otrasGraficas_;   // further chart surfaces by tab
    mutable QMap<int, QString> textosGrafica_; // the fields as the charts last read them
    std::unique_ptr<GuardadoHoja> guardado_;
    ResultadoEstudio resultado_;
    kem::OrdenLectura orden_;
    bool consulta_ = false;
    QVector<QWidget*> paginas_;
    QHBoxLayout* filaBajoRejilla_ = nullptr;
    bool cargando_ = false;
    bool modificado_ = false;
    bool revisandoDivisor_ = false;        // the box of CompruebaDivisor is open
    bool calculoPedido_ = false;           // the user asked for the computation (Cálculo)
    QMap<int, QString> cabeceraCalculada_; // the header the last computation read

    QVector<AvisoCalculo> avisosMostrados_; // the warnings of the last computation
    ColaCaptura cola_;
    CuentasHoja cuentasOrden_{0, 0, 0}; // the counts the reading order was drawn for
    QLabel* lblEstadoCaptura = nullptr; // the capture status on the readings tab
    QLabel* lblGuardado = nullptr;      // the last successful save
    QTimer* reintento_ = nullptr;
};

} // namespace kem
