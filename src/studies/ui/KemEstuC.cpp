#include "KemEstuC.h"

#include "Metodos.h"
#include "Textos.h"
#include "Ventanas.h"

#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kem {

namespace {

// A formula line in a fixed-pitch font: each operand box sits under the name of its operand (the
// first words between two of the line's "=" and "/"), the result box after the last "=".
class LineaFormula : public QWidget
{
public:
    LineaFormula(const QString& texto, const QFont& fijo, const QList<QLabel*>& operandos, QLabel* resultado,
                 QWidget* padre)
        : QWidget(padre), texto_(new QLabel(texto, this)), operandos_(operandos), resultado_(resultado)
    {
        texto_->setFont(fijo);
        // The boxes are placed by hand: their asked widths are kept and their minimum freed.
        for (QLabel* l : operandos_) {
            l->setParent(this);
            anchos_ << l->minimumWidth();
            l->setMinimumWidth(0);
        }
        resultado_->setParent(this);
        // Centre of the first run of words of every segment after a separator; the last separator.
        QList<int> separadores;
        for (int i = 0; i < texto.size(); ++i)
            if (texto[i] == u'=' || texto[i] == u'/')
                separadores << i;
        ultimo_ = separadores.isEmpty() ? texto.size() : separadores.last();
        for (int s = 0; s + 1 < separadores.size(); ++s) {
            int a = separadores[s] + 1;
            while (a < separadores[s + 1] && texto[a] == u' ')
                ++a;
            int b = a;
            while (b < separadores[s + 1] &&
                   !(texto[b] == u' ' && b + 1 < texto.size() && texto[b + 1] == u' '))
                ++b;
            centros_ << (a + b) / 2.0;
        }
        setMinimumHeight(sizeHint().height());
    }

    QSize sizeHint() const override
    {
        const QSize t = texto_->sizeHint();
        const int alto = resultado_->sizeHint().height();
        return {int((ultimo_ + 2) * Paso()) + resultado_->minimumWidth() + Twips(150),
                std::max(alto, t.height()) + Twips(60) + alto};
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QSize t = texto_->sizeHint();
        const int alto = resultado_->sizeHint().height();
        texto_->setGeometry(0, (alto - t.height()) / 2, t.width(), t.height());
        resultado_->setGeometry(int((ultimo_ + 2) * Paso()), 0,
                                std::max(resultado_->minimumWidth(), resultado_->sizeHint().width()), alto);
        const int y = std::max(alto, t.height()) + Twips(60);
        for (int i = 0; i < operandos_.size(); ++i) {
            // As wide as the box asks, but never over the next name.
            int ancho = anchos_[i];
            for (int j : {i - 1, i + 1})
                if (i < centros_.size() && j >= 0 && j < centros_.size())
                    ancho = std::min(ancho, int(std::abs(centros_[j] - centros_[i]) * Paso()) - Twips(120));
            // Never narrower than its text.
            ancho = std::max({ancho, Twips(600), operandos_[i]->sizeHint().width()});
            // Boxes without a name of their own follow the last one.
            const double centro = i < centros_.size() ? centros_[i] * Paso() : (i + 1) * ancho * 1.1;
            operandos_[i]->setGeometry(std::max(0, int(centro - ancho / 2.0)), y, ancho, alto);
        }
    }

private:
    double Paso() const { return QFontMetricsF(texto_->font()).horizontalAdvance(u'M'); }

    QLabel* texto_;
    QList<QLabel*> operandos_;
    QLabel* resultado_;
    QList<double> centros_;
    QList<int> anchos_;
    int ultimo_ = 0;
};

} // namespace

KemEstuC::KemEstuC(EstadoGlobal& estado, QSqlDatabase db, AperturaHoja apertura, QWidget* padre)
    : HojaEstudio(estado, std::move(db), MetodoRangos().Piezas(), std::move(apertura), padre)
{
    construyeResultados();
    Inicia();
}

void KemEstuC::construyeResultados()
{
    QWidget* p = Pagina(RolPestana::Resultados);
    auto* v = new QVBoxLayout(p);
    auto* titulo = Rotulo(Texto(9, 29), p);
    QFont ft = titulo->font();
    ft.setBold(true);
    titulo->setFont(ft);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(titulo, 0, Qt::AlignTop);
    arriba->addStretch(1);
    auto* suma = new QVBoxLayout;
    suma->addWidget(Rotulo(Texto(9, 27), p, Qt::AlignCenter));
    suma->addWidget(CajaResultado(QStringLiteral("lblSumaR"), p, 1500));
    arriba->addLayout(suma);
    v->addLayout(arriba);
    v->addSpacing(Twips(200));

    // Each formula line with its operands under their names and its result after the last "=".
    QFont fijo(QStringLiteral("Liberation Mono"));
    fijo.setStyleHint(QFont::Monospace);
    auto linea = [&](int entrada, std::initializer_list<const char*> operandos, const char* resultado) {
        QList<QLabel*> cajas;
        for (const char* o : operandos)
            cajas << CajaResultado(QLatin1String(o), p, 2000);
        v->addWidget(new LineaFormula(Texto(9, entrada), fijo, cajas,
                                      CajaResultado(QLatin1String(resultado), p, 1500), p));
        v->addSpacing(Twips(150));
    };
    linea(30, {"lblRangSum", "lblN"}, "lblRP");
    linea(31, {"lblRP2", "lblD2"}, "lblGRR");
    linea(32, {"lblGRR2", "lblPV", "lblNS"}, "lblKem");
    QFont fk = etiquetas[QStringLiteral("lblKem")]->font();
    fk.setBold(true);
    etiquetas[QStringLiteral("lblKem")]->setFont(fk);
    v->addStretch(1);
    ColocaDiagnostico(v, p);
}

} // namespace kem
