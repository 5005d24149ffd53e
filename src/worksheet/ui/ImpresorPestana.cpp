#include "ImpresorPestana.h"

#include "CuadroGrafica.h"
#include "Formatos.h"
#include "RejillaHoja.h"
#include "Ventanas.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>

namespace kem {

class ImpresorPestana::Impl
{
public:
    Impl(QPainter& p, const EscalaPagina& e, const PaginaHoja& pg, double factorTexto, double factorFila,
         double factorColumna)
        : p_(p), e_(e), pg_(pg), factorTexto_(factorTexto), factorFila_(factorFila),
          factorColumna_(factorColumna)
    {
    }

    void Imprime(QWidget* pagina, double x0, double y0)
    {
        if (pagina->width() <= 0 || pagina->height() <= 0)
            return;
        pagina_ = pagina;
        x0_ = x0;
        y0_ = y0;
        sx_ = double(pg_.ancho) / pagina->width();
        sy_ = double(pg_.alto) / pagina->height();
        for (QWidget* w : pagina->findChildren<QWidget*>())
            if (Imprimible(w))
                ImprimeControl(w);
    }

private:
    // Controls drawn whole (their inner widgets are not visited), or not at all.
    bool Imprimible(QWidget* w) const
    {
        if (!w->isVisibleTo(pagina_))
            return false;
        for (QWidget* padre = w->parentWidget(); padre && padre != pagina_; padre = padre->parentWidget())
            if (qobject_cast<QComboBox*>(padre) || qobject_cast<QAbstractSpinBox*>(padre) ||
                qobject_cast<RejillaHoja*>(padre) || qobject_cast<QAbstractScrollArea*>(padre) ||
                qobject_cast<CuadroGrafica*>(padre))
                return false;
        return true;
    }

    // The control's rectangle in twips of the tab.
    QRectF Twips(QWidget* w) const
    {
        const QPoint o = w->mapTo(pagina_, QPoint(0, 0));
        return {o.x() * sx_, o.y() * sy_, w->width() * sx_, w->height() * sy_};
    }
    QRectF Dispositivo(const QRectF& t) const
    {
        return e_.Rect(x0_ + t.x(), y0_ + t.y(), t.width(), t.height());
    }

    QFont Fuente(const QFont& de) const
    {
        QFont f(de.family());
        f.setBold(de.bold());
        f.setItalic(de.italic());
        const double puntos = de.pointSizeF() > 0 ? de.pointSizeF() : 8.25;
        f.setPointSizeF(qMax(1.0, puntos * factorTexto_));
        return f;
    }

    void Caja(const QRectF& dispositivo, bool izquierda)
    {
        // 15 twips wider, starting 15 twips further left for left-aligned controls.
        QRectF r = dispositivo;
        r.setWidth(r.width() + 15 * e_.kx());
        if (izquierda)
            r.translate(-15 * e_.kx(), 0);
        p_.setPen(QPen(Qt::black, 0));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(r);
    }

    // A line of text in a control: vertically centred when lower than it, placed by alignment.
    // A text wider than its box is set smaller (down to 60 %) rather than run into its neighbour.
    void Escribe(const QRectF& r, const QString& texto, Qt::Alignment a, const QColor& color = Qt::black)
    {
        p_.save();
        p_.setPen(color);
        Ajusta(r.width(), texto);
        const Qt::Alignment h = a & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
        p_.drawText(r, int(h ? h : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextDontClip, texto);
        p_.restore();
    }
    void Ajusta(double ancho, const QString& texto)
    {
        const double largo = QFontMetricsF(p_.font(), p_.device()).horizontalAdvance(texto);
        if (largo <= ancho || largo <= 0)
            return;
        QFont f = p_.font();
        f.setPointSizeF(f.pointSizeF() * qMax(0.6, ancho / largo));
        p_.setFont(f);
    }

    static bool ConBorde(const QFrame* f) { return f && f->frameShape() != QFrame::NoFrame; }

    void ImprimeControl(QWidget* w)
    {
        if (auto* rejilla = qobject_cast<RejillaHoja*>(w)) {
            ImprimeRejilla(rejilla);
            return;
        }
        const QRectF r = Dispositivo(Twips(w));
        if (auto* l = qobject_cast<QLabel*>(w)) {
            p_.setFont(Fuente(l->font()));
            const QColor fondo = l->palette().color(QPalette::Window);
            if (l->autoFillBackground() && fondo != QApplication::palette().color(QPalette::Window))
                p_.fillRect(r, fondo); // a class colour carries meaning
            if (ConBorde(l))
                Caja(r, l->alignment() & Qt::AlignLeft);
            QString t = l->text();
            t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
            if (l->wordWrap()) {
                ImprimeLineas(r, t, l->alignment(), l->palette().color(QPalette::WindowText));
                return;
            }
            Escribe(r, t, l->alignment(), l->palette().color(QPalette::WindowText));
        } else if (auto* t = qobject_cast<QLineEdit*>(w)) {
            p_.setFont(Fuente(t->font()));
            Caja(r, t->alignment() & Qt::AlignLeft);
            if (!t->text().trimmed().isEmpty())
                Escribe(r.adjusted(2 * e_.kx() * sx_, 0, 0, 0), t->text(), t->alignment());
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            p_.setFont(Fuente(t->font()));
            Caja(r, true);
            ImprimeLineas(r.adjusted(2 * e_.kx() * sx_, 0, 0, 0), t->toPlainText(), Qt::AlignLeft, Qt::black);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            p_.setFont(Fuente(c->font()));
            Caja(r, true);
            Escribe(r.adjusted(2 * e_.kx() * sx_, 0, 0, 0), c->currentText(), Qt::AlignLeft);
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
            p_.setFont(Fuente(d->font()));
            Caja(r, true);
            Escribe(r.adjusted(2 * e_.kx() * sx_, 0, 0, 0), d->text(), Qt::AlignLeft);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            p_.setFont(Fuente(g->font()));
            Caja(r, true);
            Escribe(QRectF(r.left(), r.top(), r.width(), QFontMetricsF(p_.font(), p_.device()).height()),
                    g->title(), Qt::AlignLeft);
        } else if (auto* f = qobject_cast<QFrame*>(w); f && !qobject_cast<QAbstractScrollArea*>(w) &&
                                                       f->metaObject() == &QFrame::staticMetaObject) {
            p_.setPen(QPen(Qt::black, 0));
            p_.setBrush(Qt::NoBrush);
            if (f->frameShape() == QFrame::HLine)
                p_.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            else if (f->frameShape() == QFrame::VLine)
                p_.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
            else if (ConBorde(f))
                p_.drawRect(r.adjusted(0, 0, -15 * e_.kx(), -15 * e_.ky()));
        }
    }

    // A multi-line text: characters per line from the box width and the average character width.
    void ImprimeLineas(const QRectF& r, const QString& texto, Qt::Alignment a, const QColor& color)
    {
        if (texto.trimmed().isEmpty())
            return;
        const QFontMetricsF fm(p_.font(), p_.device());
        const int n = qMax(1, int(r.width() / qMax(1.0, fm.averageCharWidth())));
        const QStringList lineas = LineasTexto(texto, n);
        if (lineas.size() == 1 && fm.height() < r.height()) {
            Escribe(r, lineas.first(), a, color);
            return;
        }
        for (int i = 0; i < lineas.size(); ++i)
            Escribe(QRectF(r.left(), r.top() + i * fm.height(), r.width(), fm.height()), lineas[i], a, color);
    }

    // The grid: a header box per shown column with its caption, then every row of the array not
    // hidden, cell by cell, with the cell colours that carry meaning.
    void ImprimeRejilla(RejillaHoja* rejilla)
    {
        ModeloCeldas* m = rejilla->modelo();
        const ArregloCeldas& c = m->celdas();
        p_.setFont(Fuente(rejilla->font()));
        const QFontMetricsF fm(p_.font(), p_.device());
        const double altoFila = fm.boundingRect(QStringLiteral("Alto")).height() * factorFila_;
        const QRectF r = Dispositivo(Twips(rejilla));
        double x = r.left();
        p_.setPen(QPen(Qt::black, 0));
        for (QTableView* vista :
             {static_cast<QTableView*>(rejilla->izquierda()), static_cast<QTableView*>(rejilla->derecha())}) {
            if (!vista->isVisibleTo(pagina_))
                continue;
            for (int col = 0; col < m->columnCount(); ++col) {
                if (vista->isColumnHidden(col))
                    continue;
                const double ancho = vista->columnWidth(col) * sx_ * e_.kx() * factorColumna_;
                p_.setPen(QPen(Qt::black, 0));
                p_.setBrush(Qt::NoBrush);
                const QRectF cabecera(x, r.top(), ancho, altoFila);
                p_.drawRect(cabecera);
                Escribe(cabecera, m->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(),
                        Qt::AlignHCenter);
                double y = r.top() + altoFila;
                for (int fila = 0; fila < m->rowCount(); ++fila) {
                    if (vista->isRowHidden(fila))
                        continue;
                    const QModelIndex i = m->index(fila, col);
                    const QRectF celda(x, y, ancho, altoFila);
                    const QVariant fondo = m->data(i, Qt::BackgroundRole);
                    if (fondo.canConvert<QColor>() && fondo.value<QColor>().isValid())
                        p_.fillRect(celda, fondo.value<QColor>());
                    p_.setPen(QPen(Qt::black, 0));
                    p_.drawRect(celda);
                    const QVariant tinta = m->data(i, Qt::ForegroundRole);
                    Escribe(celda, m->TextoMostrado(c.FilaMin() + fila, c.ColMin() + col), Qt::AlignHCenter,
                            tinta.canConvert<QColor>() && tinta.value<QColor>().isValid()
                                ? tinta.value<QColor>()
                                : QColor(Qt::black));
                    y += altoFila;
                }
                x += ancho;
            }
        }
    }

    QPainter& p_;
    const EscalaPagina& e_;
    const PaginaHoja& pg_;
    double factorTexto_, factorFila_, factorColumna_;
    QWidget* pagina_ = nullptr;
    double x0_ = 0, y0_ = 0, sx_ = 1, sy_ = 1;
};

ImpresorPestana::ImpresorPestana(QPainter& p, const EscalaPagina& e, const PaginaHoja& pg, double factorTexto,
                                 double factorFila, double factorColumna)
    : d_(std::make_unique<Impl>(p, e, pg, factorTexto, factorFila, factorColumna))
{
}

ImpresorPestana::~ImpresorPestana() = default;

void ImpresorPestana::Imprime(QWidget* pagina, double x0, double y0)
{
    d_->Imprime(pagina, x0, y0);
}

void ImprimeTitulo(QPainter& p, const EscalaPagina& e, double puntos, const QString& empresa,
                   const QString& titulo)
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPointSizeF(puntos);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetricsF fm(f, p.device());
    const QPointF o = e.Punto(e.logico.left() + 30, e.logico.top() + 30);
    p.drawText(QPointF(o.x(), o.y() + fm.ascent()), empresa + QStringLiteral("     ") + titulo);
}

void MarcoPestana(QPainter& p, const EscalaPagina& e, const PaginaHoja& pg, double x0, double y0)
{
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(e.Rect(x0, y0, pg.ancho - 30, pg.alto - 30));
}

} // namespace kem
