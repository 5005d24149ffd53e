#pragma once

#include "ConsultaLista.h"

#include <functional>
#include <memory>
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QWidget>

class QLineEdit;
class QTableView;

namespace kem {

// Rows of a list query fetched a page at a time as the view needs them.
class ModeloLista : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Background of a cell from its row values (the key last); invalid colour keeps the default.
    using ColorCelda = std::function<QColor(int columna, const QVector<QVariant>& fila)>;

    explicit ModeloLista(QObject* padre = nullptr) : QAbstractTableModel(padre) {}

    void PonConsulta(std::shared_ptr<ConsultaLista> consulta);
    ConsultaLista* consulta() const { return consulta_.get(); }
    void Recarga();         // after the query was refreshed
    void Suspende(bool si); // shows no rows while suspended
    void PonTitulos(const QStringList& titulos) { titulos_ = titulos; }
    void PonColorCelda(ColorCelda f) { color_ = std::move(f); }

    QVector<QVariant> Fila(int fila) const; // empty outside the rows
    QString Clave(int fila) const;

    int rowCount(const QModelIndex& = {}) const override;
    int columnCount(const QModelIndex& = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

Q_SIGNALS:
    // A page could not be read: the rows are dropped and this is sent once, after the paint.
    void errorLectura(long numero, const QString& descripcion);

private:
    void fallaLectura(long numero, const QString& descripcion) const;

    static constexpr int kPagina = 200;
    std::shared_ptr<ConsultaLista> consulta_;
    QStringList titulos_;
    ColorCelda color_;
    mutable QHash<int, QVector<QVector<QVariant>>> paginas_;
    int cuenta_ = 0;
    bool suspendido_ = false;
    mutable bool fallo_ = false;
};

// The grid of a browser list: a filter box per column above the headings, per-cell colours,
// headings and widths set by the caller; rows are read lazily from a ConsultaLista.
class RejillaLista : public QWidget
{
    Q_OBJECT
public:
    explicit RejillaLista(QWidget* padre = nullptr);
    ~RejillaLista() override;

    ModeloLista* modelo() const { return modelo_; }
    QTableView* vista() const { return vista_; }

    void PonConsulta(std::shared_ptr<ConsultaLista> consulta);
    // Re-reads the rows keeping the current row and column and the first visible column.
    void Refresca();

    void PonTitulos(const QStringList& titulos);
    void PonAnchoTwips(int columna, int twips);
    void PonVisible(int columna, bool visible);

    QString TextoFiltro(int columna) const;
    void PonTextoFiltro(int columna, const QString& texto); // no filter-changed signal
    void LimpiaFiltros();

    int FilaActual() const;
    void PonFilaActual(int fila);
    int ColumnaActual() const;
    void PonColumnaActual(int columna);
    int PrimeraColumnaVisible() const;
    void PonPrimeraColumnaVisible(int columna);
    QString ClaveActual() const;

    // Releases the rows (the grid shows nothing) and attaches them again.
    void Libera();
    void Reanexa();

Q_SIGNALS:
    void filtroCambiado(int columna);
    void encabezadoPulsado(int columna);
    void dobleClic(int fila);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void colocaFiltros();
    void creaFiltros();

    ModeloLista* modelo_;
    QTableView* vista_;
    QWidget* barra_;
    QVector<QLineEdit*> filtros_;
    bool silencio_ = false;
};

} // namespace kem
