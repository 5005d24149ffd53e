#include "KemEstuA.h"

#include "Criterios.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "GraficasAnova.h"
#include "RejillaHoja.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kem {

namespace {

} // namespace

KemEstuA::KemEstuA(EstadoGlobal& estado, QSqlDatabase db, QWidget* padre)
    : HojaEstudio(estado, std::move(db),
                  DefinicionEstudioRR(QStringLiteral("KemEstuA"), QStringLiteral("A"), 50), padre)
{
    construyeResultados();
    FilaGraficas()->addStretch(1);
    Inicia();
}

void KemEstuA::construyeResultados()
{
    QWidget* p = Pagina(2);
    for (int i = 0; i < 22; ++i) {
        Label3[i] = Rotulo(Texto(9, 51 + i), p, Qt::AlignCenter);
        Label3[i]->setObjectName(QStringLiteral("Label3_%1").arg(i));
    }
    auto* v = new QVBoxLayout(p);

    // The ANOVA table: source, degrees of freedom, sums of squares, mean squares, F.
    auto* ga = new QGridLayout;
    ga->setHorizontalSpacing(Twips(120));
    ga->setVerticalSpacing(Twips(45));
    Label3[0]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    ga->addWidget(Label3[0], 0, 0, 2, 1);
    ga->addWidget(Label3[1], 0, 1);
    ga->addWidget(Label3[2], 1, 1);
    ga->addWidget(Label3[3], 0, 2);
    ga->addWidget(Label3[4], 1, 2);
    Label3[5]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    Label3[6]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    ga->addWidget(Label3[5], 0, 3, 2, 1);
    ga->addWidget(Label3[6], 0, 4, 2, 1);
    for (int i = 0; i < 5; ++i) {
        Label3[7 + i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ga->addWidget(Label3[7 + i], i + 2, 0);
        ga->addWidget(CajaResultado(ControlAnova("lblGL", i), p, 900, Qt::AlignRight | Qt::AlignVCenter),
                      i + 2, 1);
        ga->addWidget(CajaResultado(ControlAnova("lblSS", i), p, 1400, Qt::AlignRight | Qt::AlignVCenter),
                      i + 2, 2);
        if (i < 4)
            ga->addWidget(CajaResultado(ControlAnova("lblMS", i), p, 1400, Qt::AlignRight | Qt::AlignVCenter),
                          i + 2, 3);
    }
    ga->addWidget(CajaResultado(QStringLiteral("lblF"), p, 1400, Qt::AlignRight | Qt::AlignVCenter),
                  kFuenteInteraccion + 2, 4);
    ga->setColumnStretch(5, 1);
    v->addLayout(ga);
    v->addSpacing(Twips(240));

    // The variance components.
    auto* gc = new QGridLayout;
    gc->setHorizontalSpacing(Twips(120));
    gc->setVerticalSpacing(Twips(45));
    auto* nSigma = Rotulo(Texto(9, 73), p, Qt::AlignCenter);
    nSigma->setObjectName(QStringLiteral("lblNsig"));
    etiquetas[QStringLiteral("lblNsig")] = nSigma;
    gc->addWidget(Label3[12], 0, 1);
    gc->addWidget(Label3[13], 0, 2);
    gc->addWidget(nSigma, 0, 3);
    gc->addWidget(Label3[14], 0, 4);
    gc->addWidget(Label3[15], 0, 5);
    for (int i = 0; i < 5; ++i) {
        Label3[16 + i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        gc->addWidget(Label3[16 + i], i + 1, 0);
        int c = 1;
        for (const char* nombre : {"lblVar", "lblDE", "lblNDE"})
            gc->addWidget(CajaResultado(ControlAnova(nombre, i), p, 1400, Qt::AlignRight | Qt::AlignVCenter),
                          i + 1, c++);
        gc->addWidget(CajaResultado(ControlAnova("lblPV", i), p, 1100, Qt::AlignRight | Qt::AlignVCenter),
                      i + 1, c++);
        gc->addWidget(CajaResultado(ControlAnova("lblPC", i), p, 1100, Qt::AlignRight | Qt::AlignVCenter),
                      i + 1, c++);
    }
    // Total variation under the deviations, the distinct categories beside it.
    Label3[21]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gc->addWidget(Label3[21], 7, 0, 1, 2);
    gc->addWidget(CajaResultado(QStringLiteral("lblTV"), p, 1400, Qt::AlignRight | Qt::AlignVCenter), 7, 2);
    gc->addWidget(CajaResultado(QStringLiteral("lblNTV"), p, 1400, Qt::AlignRight | Qt::AlignVCenter), 7, 3);
    gc->addWidget(Rotulo(Texto(9, 79), p, Qt::AlignRight | Qt::AlignVCenter), 7, 4);
    gc->addWidget(CajaResultado(QStringLiteral("lblNDC"), p, 1100, Qt::AlignRight | Qt::AlignVCenter), 7, 5);
    gc->setRowMinimumHeight(6, Twips(120));
    gc->setColumnStretch(6, 1);
    v->addLayout(gc);
    v->addStretch(1);

    ColocaDiagnostico(v, p);
}

void KemEstuA::DimensionaTabla(int operadores, int intentos)
{
    DimensionaTablaAnova(celdas(), operadores, intentos);
    operadores_ = operadores;
    intentos_ = intentos;
    ponColumnas();
}

void KemEstuA::AjustaTabla(int operadores, int intentos)
{
    AjustaTablaAnova(celdas(), operadores_, intentos_, operadores, intentos);
}

void KemEstuA::CargaLecturas(const std::function<QVariant(const QString&)>& campo)
{
    CargaLecturasAnova(celdas(), operadores_, intentos_, campo);
}

void KemEstuA::ponColumnas()
{
    PonColumnasLecturas(Texto(9, 81), 390 + 270 + 60);
}

void KemEstuA::Recalcular()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int n = Cuenta(14), t = Cuenta(16);
    if (n != operadores_ || t != intentos_) {
        AjustaTablaAnova(celdas(), operadores_, intentos_, n, t);
        Table2->Reenlaza();
    }
    Criterios criterios;
    const ErrorArchivo e = LeeCriteriosDe(estado_, criterios);
    const EntradaAnova entrada{Texto1(14), Texto1(15), Texto1(16), Texto1(8), Texto1(18)};
    resultado_ = RecalculaAnova(celdas(), entrada, e.hay() ? nullptr : &criterios);
    QApplication::restoreOverrideCursor();

    // Null readings are told after the reading pass, the F table's warning when the test runs.
    CalculoMostrado m{resultado_.partes,
                      resultado_.lecturasInvalidas,
                      resultado_.avisos,
                      e,
                      resultado_.decimalesCorregidos,
                      resultado_.etiquetas,
                      {},
                      std::nullopt};
    m.fondos = {{ControlAnova("lblPV", kCompRyR), resultado_.colorRyR}};
    m.colorDiagnostico = resultado_.colorDiagnostico;
    MuestraCalculo(m);
}

CamposRegistro KemEstuA::CamposGuardados()
{
    CamposRegistro c;
    const QStringList p = PorcentajesGuardadosAnova(resultado_);
    c.append({QStringLiteral("ESTUVEERR"), p.value(0)});
    c.append({QStringLiteral("ESTUVOERR"), p.value(1)});
    c.append({QStringLiteral("ESTURRERR"), p.value(2)});
    c += CamposLecturasAnova(celdas(), operadores_, Cuenta(15), intentos_);
    return c;
}

QPoint KemEstuA::CeldaDePaso(const PasoLectura& paso) const
{
    return {FilaLecturaAnova(paso.operador, paso.intento, intentos_), anova::kColParte1 + paso.parte - 1};
}

bool KemEstuA::DibujaGrafica(LienzoGraf& l)
{
    DatosGraficaAnova d;
    d.celdas = &celdas();
    d.operadores = resultado_.operadores;
    d.partes = resultado_.partes;
    d.intentos = resultado_.intentos;
    d.decimales = resultado_.decimales;
    d.encabezado = Encabezado(QString());
    return anova::GVarProc(l, d);
}

} // namespace kem
