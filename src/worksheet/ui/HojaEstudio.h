#pragma once

#include "ArregloCeldas.h"
#include "Colores.h"
#include "GuardaEstudio.h"
#include "Hoja.h"
#include "Lienzo.h"

#include <functional>
#include <optional>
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

namespace kem {

struct EstadoGlobal;
class CuadroGrafica;
class RejillaHoja;

// A header field of a worksheet: the index of Text1, its label entry, longest input, default in
// "Alta" and the column it is stored in.
struct CampoCabecera
{
    int indice;
    int entrada; // language entry of the label in the worksheet's section
    int largo;
    QString omision;
    QString campo;
};

// A count field with its limits and spin bar (VScroll 1..4 for Text1 14, 15, 16, 18).
struct CuentaCabecera
{
    int indice;
    int minimo, maximo;     // LimitaCampo (0, 0: clamped elsewhere)
    int barraMin, barraMax; // spin bar range
};

// What differs between the worksheets that share this frame.
struct DefinicionHoja
{
    QString nombre; // form name, used in the error boxes
    QString tabla = QStringLiteral("ESTU");
    QString campoClave = QStringLiteral("ESTUNUMER");
    QString campoFecha = QStringLiteral("ESTUFECHA");
    QString campoInstr = QStringLiteral("ESTUINSTR");
    QString campoMetodo = QStringLiteral("ESTUMETOD");
    QString metodo;
    int seccion = 9; // language section of the captions
    int entradaTitulo = 20;
    int entradaMetodo = 33;
    int entradasPestanas[4] = {21, 22, 23, 24};
    int entradaFecha = 2, entradaInstr = 3, entradaCaptura = 25;
    QVector<CampoCabecera> cabecera;
    QVector<CuentaCabecera> cuentas;
    int indiceOperadores = 14, indiceIntentos = 16;
    bool actualizaInstrumento = true;
    // On a failed save transaction: true shows language text (0, 40) after the save; false adds
    // "Los datos no fueron guardados." to the error box.
    bool avisoGuardadoAlFinal = true;
    int juegoColor = 2;
};

// The header of the variables R&R worksheets (study table ESTU): number, performer, product,
// characteristic, units, tolerance, n sigma, operators 1..3, parts 1..10, trials 2..3, remarks,
// decimals, with their defaults in "Alta".
DefinicionHoja DefinicionEstudioRR(const QString& nombre, const QString& metodo, int entradaMetodo);

// A caption label.
QLabel* Rotulo(const QString& texto, QWidget* padre, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter);

// The frame every study worksheet shares: header, readings grid with its random reading order,
// results and charts tabs; load, save and the instrument lookup in the three modes.
// A study subclass builds its tabs, lays out its grid, computes and draws; it calls Inicia() at the
// end of its constructor.
class HojaEstudio : public QDialog
{
    Q_OBJECT
public:
    HojaEstudio(EstadoGlobal& estado, QSqlDatabase db, DefinicionHoja def, QWidget* padre = nullptr);
    ~HojaEstudio() override;

    QTabWidget* SSTab1;
    QMap<int, QLineEdit*> Text1; // header fields (17, the remarks, is Text1Obser)
    QPlainTextEdit* Text1Obser;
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
    CuadroGrafica* G1;

    const DefinicionHoja& definicion() const { return def_; }
    EstadoGlobal& estado() { return estado_; }
    ArregloCeldas& celdas() { return celdas_; }
    bool Consulta() const { return consulta_; }
    QString Texto1(int i) const;
    void PonTexto1(int i, const QString& t);

    // Frame routines, by their names.
    void TraeInstDescr();
    void PrenderBotones(bool valor);
    void LimitaCampo(int indice);
    void SincroBarras();
    void AleaL();
    void MueveCursor();
    virtual void Recalcular() = 0;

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

    // A reading from the instrument: written into the current grid cell as if typed, then the
    // cursor moves to the next step of the random order. False when the cell takes no reading.
    bool RecibeLectura(const QString& valor);

    // The random reading order and its current step (1-based).
    const QVector<PasoLectura>& OrdenLectura() const { return orden_; }
    int Paso() const { return paso_; }
    void PonAzar(std::function<double()> azar) { azar_ = std::move(azar); }

    // The capture layer opens the instrument's port: it receives the connection (empty for an
    // instrument without one, or not in the inventory) and the port number, and returns the
    // capture label text. Without it capture stays manual.
    using AbridorPuerto = std::function<QString(HojaEstudio& hoja, const QString& conexion, int puerto)>;
    static void PonAbridorPuerto(AbridorPuerto f);

    // For tests: the study date used by the save and the instrument update.
    QDate Fecha() const;
    // Header data of the charts.
    EncabezadoDatos Encabezado(const QString& titulo) const;
    // Draws the current chart again.
    void Redibuja();
    // The chart as an image (tests, screenshots).
    QImage ImagenGrafica(const QSize& tamano = QSize(640, 480)) const;
    bool DibujaGraficaActual(LienzoGraf& l) { return DibujaGrafica(l); }
    QWidget* PaginaPestana(int i) const { return paginas_[i]; }

protected:
    void Inicia(); // builds the frame, loads the record; the subclass constructor ends with it

    // Pages of the tabs; the frame has filled tab 0 and placed the grid on tab 1.
    QWidget* Pagina(int i) const { return paginas_[i]; }
    QHBoxLayout* FilaBajoRejilla() const { return filaBajoRejilla_; } // between the step and compute buttons
    QHBoxLayout* FilaGraficas() const { return filaGraficas_; }       // before the font and colour buttons

    // What a study states.
    virtual void DimensionaTabla(int operadores, int intentos) = 0;
    // Lays the array out for new counts; the subclass keeps the counts it is laid out for.
    virtual void AjustaTabla(int operadores, int intentos) = 0;
    virtual void CargaLecturas(const std::function<QVariant(const QString&)>& campo) = 0;
    // The columns a save writes besides the header: results and readings.
    virtual CamposRegistro CamposGuardados() = 0;
    // The cell of a step of the random order (array row, column).
    virtual QPoint CeldaDePaso(const PasoLectura& paso) const = 0;
    // Draws the chart chosen; false when there is nothing to draw.
    virtual bool DibujaGrafica(LienzoGraf& l) = 0;
    // The counts the grid and the random order use (from the header fields by default).
    virtual int Operadores() const;
    virtual int Partes() const;
    virtual int Intentos() const;
    virtual bool CeldaEditable(int fila, int col) const;
    virtual QColor ColorCelda(int fila, int col) const;

    int Cuenta(int indice) const; // a count field as a whole number within its limits

    // A result box: a sunken label kept in 'etiquetas' under its control name.
    QLabel* CajaResultado(const QString& nombre, QWidget* padre, int anchoTwips,
                          Qt::Alignment alineacion = Qt::AlignCenter);
    // The disposition under the results of a tab.
    void ColocaDiagnostico(QBoxLayout* v, QWidget* pagina);
    // Columns of a readings grid: the operator letter (hidden), "Op", "I", the ten parts and, when
    // given, the row statistic.
    void PonColumnasLecturas(const std::optional<QString>& ultima, int anchoIzquierdaTwips);

    // What every computation shows: the warnings (readings that are no numbers, those of the method,
    // a damaged criteria file), the corrected decimals, the parts beyond P hidden, the texts of the
    // result boxes and of the disposition, and the colours of the classes.
    struct CalculoMostrado
    {
        int partes = 0;
        int lecturasInvalidas = 0;
        QStringList avisos;
        ErrorArchivo criterios;
        std::optional<QString> decimales;
        QMap<QString, QString> textos;
        QMap<QString, std::optional<quint32>> fondos; // boxes coloured by their class (none: plain)
        std::optional<quint32> colorDiagnostico;
    };
    void MuestraCalculo(const CalculoMostrado& c);
    EstadoGlobal& estado_;
    QSqlDatabase db_;

private:
    void construye();
    void construyeCabecera(QGridLayout* g);
    void carga();
    void bloquea();
    void cambiaBarra(int i, int valor);
    void avisaError(const QString& rutina, long numero, const QString& descripcion);
    bool eventFilter(QObject* o, QEvent* e) override;

    DefinicionHoja def_;
    ArregloCeldas celdas_;
    bool consulta_ = false;
    QDate fechaGuardada_;
    QVector<PasoLectura> orden_;
    int paso_ = 0;
    std::function<double()> azar_;
    QWidget* paginas_[4] = {};
    QHBoxLayout* filaBajoRejilla_ = nullptr;
    QHBoxLayout* filaGraficas_ = nullptr;
    bool cargando_ = false;
};

} // namespace kem
