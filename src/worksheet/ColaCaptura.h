#pragma once

#include <functional>
#include <QString>
#include <QVector>

namespace kem {

// The readings grid as the capture queue sees it; the worksheet fills it with its grid and order.
struct RejillaCaptura
{
    // The cell under the cursor.
    enum class Cursor
    {
        FueraDeLecturas, // not a reading cell
        PorLlenar,       // a reading cell still empty
        Llena            // a reading cell that holds a reading
    };
    std::function<bool()> disponible;               // the grid can take a reading now
    std::function<int()> pasos;                     // steps of the reading order
    std::function<int()> paso;                      // the current step (1-based)
    std::function<bool(int paso)> porLlenar;        // the cell of a step is still empty
    std::function<void(int paso)> irA;              // the order and the cursor go to a step
    std::function<Cursor()> cursor;                 // the cell under the cursor
    std::function<bool(const QString&)> escribe;    // into the cell under the cursor, as if typed
    std::function<bool(const QString&)> columnaUno; // into column 1 of the current row
    std::function<void()> pita;                     // a refusal the user hears
};

// The capture queue of a worksheet: readings from the instrument go into the cell under the cursor
// (or the next empty one of the reading order), wait while the grid cannot take them, are refused
// when every cell of the order holds one, and are dropped when another instrument is chosen. It
// keeps the counts the capture status shows.
class ColaCaptura
{
public:
    explicit ColaCaptura(RejillaCaptura rejilla = {}) : rejilla_(std::move(rejilla)) {}
    void PonRejilla(RejillaCaptura rejilla) { rejilla_ = std::move(rejilla); }

    // A reading: placed at once, or waiting behind others or while the grid is not available.
    // False when refused (a number the computations cannot use, or a full grid).
    bool Recibe(const QString& valor, bool columnaUno = false);
    // Places what waits while the grid can take it.
    void ColocaPendientes();
    // The first step from 'desde' on (then from the start) whose cell is empty; the order and the
    // cursor go there. False when every cell holds a reading.
    bool VaASiguienteVacia(int desde);
    // The same choice over 'pasos' steps, without moving: 0 when none is empty.
    static int SiguienteVacia(int pasos, int desde, const std::function<bool(int paso)>& porLlenar);

    // The user moved the cursor since the last reading: the cell under it takes the next one.
    void PonNavegado(bool navegado) { navegado_ = navegado; }

    // The instrument of the worksheet, looked up: another one (or one without a connection) drops
    // what waits and clears the refusals. True when it dropped.
    bool CambiaInstrumento(const QString& instrumento, bool conConexion);
    // The device parser's refusals since the port was opened, and the warning of the last one.
    void PonRechazosPuerto(int rechazos, const QString& ultimo);
    // The port opener's label, shown before the status.
    void PonEtiquetaPuerto(const QString& etiqueta) { etiquetaPuerto_ = etiqueta; }

    int EnEspera() const { return int(pendientes_.size()); }
    int Rechazadas() const { return rechazadas_; } // by the full grid since the last one placed
    int Descartadas() const { return descartadas_; }
    int Rechazos() const { return rechazosPuerto_ + rechazosHoja_; }

    // The status ("2 waiting; 1 refused"), empty when there is nothing to say; with the last
    // refusal of the parser or of an unusable number.
    QString Estado() const;
    QString Detalle() const;
    // The capture label: the port's label and the status under it; the same with the detail.
    QString Etiqueta() const;
    QString EtiquetaDetallada() const;

    // A text that reads as a number the computations cannot use (not finite, or its square is not).
    static bool NumeroInutilizable(const QString& texto);

private:
    bool coloca(const QString& valor, bool columnaUno);

    struct Pendiente
    {
        QString valor;
        bool columnaUno = false;
    };
    RejillaCaptura rejilla_;
    QVector<Pendiente> pendientes_;
    int rechazadas_ = 0;
    QString instrumento_;      // the instrument the waiting readings come from
    int descartadas_ = 0;      // readings dropped on the last change of instrument
    QString instrDescartadas_; // the instrument they came from
    int rechazosPuerto_ = 0;   // refused by the device parser
    int rechazosHoja_ = 0;     // refused here: numbers the computations cannot use
    QString ultimoRechazo_;
    bool navegado_ = false;
    QString etiquetaPuerto_;
};

} // namespace kem
