#include "KemEstuL.h"

#include "Criterios.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "GraficasMR.h"
#include "RejillaHoja.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kem {

namespace {

} // namespace

KemEstuL::KemEstuL(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : HojaEstudio(estado, std::move(db),
                  DefinicionEstudioRR(QStringLiteral("KemEstuL"), QStringLiteral("L"), 33), padre)
{
    construyeLecturas();
    construyeResultados();
    Combo1 = new QComboBox(Pagina(3));
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(NombresGraficasMR());
    Combo1->setCurrentIndex(-1);
    Combo1->setMinimumContentsLength(18);
    FilaGraficas()->addWidget(Combo1);
    FilaGraficas()->addStretch(1);
    connect(Combo1, &QComboBox::activated, this, [this](int) { Redibuja(); });
    Inicia();
}

void KemEstuL::construyeLecturas()
{
    auto* h = FilaBajoRejilla();
    h->addSpacing(Twips(300));
    h->addWidget(CajaResultado(QStringLiteral("lblRM"), Pagina(1), 2400));
    h->addWidget(CajaResultado(QStringLiteral("lblRP"), Pagina(1), 2400));
    h->addWidget(CajaResultado(QStringLiteral("lblRO"), Pagina(1), 2400));
    h->addSpacing(Twips(150));
    h->addWidget(Rotulo(Texto(9, 36) + u':', Pagina(1)));
    h->addWidget(CajaResultado(QStringLiteral("lblLC"), Pagina(1), 1200));
    h->addStretch(1);
    etiquetas[QStringLiteral("lblRM")]->setText(Texto(9, 35));
    etiquetas[QStringLiteral("lblRP")]->setText(Texto(9, 75));
    etiquetas[QStringLiteral("lblRO")]->setText(Texto(9, 34));
}

void KemEstuL::construyeResultados()
{
    QWidget* p = Pagina(2);
    auto* v = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(Twips(150));
    g->addWidget(Rotulo(Texto(9, 47), p, Qt::AlignCenter), 0, 2);
    g->addWidget(Rotulo(Texto(9, 48), p, Qt::AlignCenter), 0, 3);
    const struct
    {
        int entrada;
        const char* base;
    } filas[] = {{37, "lblRepe"}, {38, "lblRepro"}, {39, "lblKem"}, {40, "lblVarPro"}, {41, "lblVarTot"}};
    int f = 1;
    for (const auto& fila : filas) {
        const QString base = QLatin1String(fila.base);
        g->addWidget(Rotulo(Texto(9, fila.entrada), p), f, 0);
        g->addWidget(CajaResultado(base, p, 1500), f, 1);
        g->addWidget(CajaResultado(base + QStringLiteral("Tol"), p, 1500), f, 2);
        g->addWidget(CajaResultado(base + QStringLiteral("Var"), p, 1500), f, 3);
        ++f;
    }
    g->setColumnStretch(0, 1);
    v->addLayout(g);
    v->addSpacing(Twips(200));

    // The formulas with their operands.
    auto* fg = new QGridLayout;
    fg->setHorizontalSpacing(Twips(90));
    QFont fijo(QStringLiteral("Liberation Mono"));
    fijo.setStyleHint(QFont::Monospace);
    int r = 0;
    auto formula = [&](const QString& texto, std::initializer_list<const char*> partes) {
        auto* t = Rotulo(texto, p);
        t->setFont(fijo);
        fg->addWidget(t, r++, 0, 1, 9);
        int c = 0;
        for (const char* parte : partes) {
            const QString s = QLatin1String(parte);
            if (s.size() <= 2)
                fg->addWidget(Rotulo(s, p, Qt::AlignCenter), r, c++);
            else
                fg->addWidget(CajaResultado(s, p, 1500), r, c++);
        }
        ++r;
    };
    formula(Texto(9, 42), {"=", "LRepeR", "x", "LRepeK1"});
    formula(Texto(9, 43) + u' ' + Texto(9, 80),
            {"=", "LReproX2", "x", "LReproK22", "-", "LReproVE2", "/", "LRepronxr"});
    formula(Texto(9, 44), {"=", "LKemVE2", "+", "LKemVO2"});
    formula(Texto(9, 45), {"=", "LVPR", "x", "LVPK3"});
    formula(Texto(9, 46), {"=", "LVTKem2", "+", "LVTVP2"});
    auto* ndc = Rotulo(Texto(9, 78), p);
    ndc->setFont(fijo);
    fg->addWidget(ndc, r++, 0, 1, 9);
    fg->addWidget(Rotulo(QStringLiteral("1.41   x"), p, Qt::AlignCenter), r, 1);
    fg->addWidget(CajaResultado(QStringLiteral("LVTVP3"), p, 1500), r, 2);
    fg->addWidget(Rotulo(QStringLiteral("/"), p, Qt::AlignCenter), r, 3);
    fg->addWidget(CajaResultado(QStringLiteral("LVTKem3"), p, 1500), r, 4);
    fg->addWidget(Rotulo(QStringLiteral("="), p, Qt::AlignCenter), r, 5);
    fg->addWidget(CajaResultado(QStringLiteral("lblNDC"), p, 900), r, 6);
    fg->setColumnStretch(8, 1);
    v->addLayout(fg);
    v->addStretch(1);
    ColocaDiagnostico(v, p);
}

void KemEstuL::DimensionaTabla(int operadores, int intentos)
{
    DimensionaTablaMR(celdas(), operadores, intentos);
    operadores_ = operadores;
    intentos_ = intentos;
    ponColumnas();
}

void KemEstuL::AjustaTabla(int operadores, int intentos)
{
    AjustaTablaMR(celdas(), operadores_, intentos_, operadores, intentos);
}

void KemEstuL::CargaLecturas(const std::function<QVariant(const QString&)>& campo)
{
    CargaLecturasMR(celdas(), operadores_, intentos_, campo);
}

void KemEstuL::ponColumnas()
{
    PonColumnasLecturas(Texto(9, 74), 390 + 270 + 60);
}

void KemEstuL::Recalcular()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int n = Cuenta(14), t = Cuenta(16);
    if (n != operadores_ || t != intentos_) {
        AjustaTablaMR(celdas(), operadores_, intentos_, n, t);
        Table2->Reenlaza();
    }
    Criterios criterios;
    const ErrorArchivo e = LeeCriteriosDe(estado_, criterios);
    const bool hayCriterios = !e.hay();
    const EntradaMR entrada{Texto1(14), Texto1(15), Texto1(16), Texto1(7), Texto1(8), Texto1(18)};
    resultado_ = RecalculaMR(celdas(), entrada, hayCriterios ? &criterios : nullptr);
    QApplication::restoreOverrideCursor();

    CalculoMostrado m{resultado_.partes,
                      resultado_.lecturasInvalidas,
                      {},
                      e,
                      resultado_.decimalesCorregidos,
                      resultado_.etiquetas,
                      {},
                      std::nullopt};
    m.fondos = {{QStringLiteral("lblKemTol"), resultado_.colorKemTol},
                {QStringLiteral("lblKemVar"), resultado_.colorKemVar}};
    m.colorDiagnostico = resultado_.colorDiagnostico;
    MuestraCalculo(m);
    QPalette pl = etiquetas[QStringLiteral("lblLC")]->palette();
    pl.setColor(QPalette::WindowText, resultado_.lcRojo ? QColor(255, 0, 0) : QColor(0, 0, 0));
    etiquetas[QStringLiteral("lblLC")]->setPalette(pl);
}

CamposRegistro KemEstuL::CamposGuardados()
{
    CamposRegistro c;
    const QStringList p = PorcentajesGuardadosMR(resultado_, estado_.BaseCriterio);
    c.append({QStringLiteral("ESTUVEERR"), p.value(0)});
    c.append({QStringLiteral("ESTUVOERR"), p.value(1)});
    c.append({QStringLiteral("ESTURRERR"), p.value(2)});
    c += CamposLecturasMR(celdas(), operadores_, Cuenta(15), intentos_);
    return c;
}

QPoint KemEstuL::CeldaDePaso(const PasoLectura& paso) const
{
    return {FilaLecturaMR(paso.operador, paso.intento, intentos_), mr::kColParte1 + paso.parte - 1};
}

QColor KemEstuL::ColorCelda(int fila, int col) const
{
    const ArregloCeldas& a = const_cast<KemEstuL*>(this)->celdas();
    if (col != a.ColMax() && a.Celda(fila, mr::kColRotulo).startsWith(u'R')) {
        bool ok = false;
        const double v = a.Celda(fila, col).toDouble(&ok);
        return ok && v > resultado_.limiteRangos ? QColor(255, 0, 0) : QColor(0, 0, 0);
    }
    return HojaEstudio::ColorCelda(fila, col);
}

bool KemEstuL::DibujaGrafica(LienzoGraf& l)
{
    DatosGraficaMR d;
    d.celdas = &celdas();
    d.operadores = resultado_.operadores;
    d.partes = resultado_.partes;
    d.intentos = resultado_.intentos;
    d.decimales = resultado_.decimales;
    d.encabezado = Encabezado(QString());
    const int i = Combo1->currentIndex();
    return DibujaGraficaMR(l, i < 0 ? GraficaMR::PorOperador : GraficaMR(i), d);
}

} // namespace kem
