// The worksheet frame with a minimal method of its own: a new worksheet needs only its definition,
// its grid design, its computation and its window. Also the frame's error guard.
#include "DefinicionEstudio.h"
#include "Dialogos.h"
#include "ErrorDatos.h"
#include "EstadoGlobal.h"
#include "Filtro.h"
#include "HojaEstudio.h"
#include "Recordset.h"
#include "RejillaHoja.h"
#include "Textos.h"
#include "VentanasPrueba.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace kem;

namespace {

// One column of readings, one row per part (the parts count is locked at 4).
class DisenoColumna : public DisenoRejilla
{
public:
    QVector<ColumnaRejilla> Columnas() const override
    {
        return {{QStringLiteral("P"), 400}, {QStringLiteral("x")}};
    }
    int ColumnasFijas() const override { return 1; }
    int AnchoIzquierdaTwips() const override { return 400; }
    void Dimensiona(ArregloCeldas& c, const CuentasHoja& n) override
    {
        c.Dimensiona(0, n.partes - 1, 0, 1);
        for (int f = 0; f < n.partes; ++f)
            c.PonCelda(f, 0, QString::number(f + 1));
        partes_ = n.partes;
    }
    void Ajusta(ArregloCeldas& c, const CuentasHoja& n) override
    {
        if (n.partes != partes_)
            Dimensiona(c, n);
    }
    CuentasHoja Dispuestas() const override { return {1, partes_, 1}; }
    bool Editable(const ArregloCeldas&, int, int col) const override { return col == 1; }
    quint32 Color(const ArregloCeldas&, int, int, const ResultadoEstudio&) const override { return 0; }
    QPoint CeldaDePaso(const PasoLectura& p) const override { return {p.parte - 1, 1}; }
    void CargaLecturas(ArregloCeldas& c, const LeeCampo& campo) const override
    {
        for (int f = 0; f < partes_; ++f)
            c.PonCelda(f, 1,
                       TextoLectura(campo(QStringLiteral("ESTUA1%1").arg(f + 1, 2, 10, QLatin1Char('0')))));
    }
    CamposRegistro CamposLecturas(const ArregloCeldas& c, const CuentasHoja&) const override
    {
        CamposRegistro r;
        for (int f = 0; f < partes_; ++f)
            r.append(
                {QStringLiteral("ESTUA1%1").arg(f + 1, 2, 10, QLatin1Char('0')), ValCelda(c.Celda(f, 1))});
        return r;
    }

private:
    int partes_ = 0;
};

// The sum of the readings; "Alto" above 10.
ResultadoEstudio Suma(ArregloCeldas& c, const EntradaHoja&, const Criterios*, const QString&)
{
    ResultadoEstudio r;
    double s = 0;
    for (int f = c.FilaMin(); f <= c.FilaMax(); ++f)
        s += ValCelda(c.Celda(f, 1));
    r.cuentas = {1, c.Filas(), 1};
    r.etiquetas = {{QStringLiteral("lblSuma"), QString::number(s)},
                   {QStringLiteral("Diagnostico"), s > 10 ? QStringLiteral("Alto") : QStringLiteral("Bajo")}};
    r.guardados = {{QStringLiteral("ESTURRERR"), QString::number(s)}};
    return r;
}

PiezasHoja Piezas()
{
    PiezasHoja p;
    p.definicion = DefinicionTablaEstudios();
    DefinicionHoja& d = p.definicion;
    d.nombre = QStringLiteral("KemSuma");
    d.metodo = QStringLiteral("S");
    d.pestanas = {{RolPestana::Cabecera, 21}, {RolPestana::Lecturas, 22}, {RolPestana::Resultados, 23}};
    d.cabecera = {{0, 1, 10, {}, QStringLiteral("ESTUNUMER"), LugarCampo::Numero},
                  {3, 4, 20, {}, QStringLiteral("ESTUREALI")},
                  {15, 14, 2, QStringLiteral("4"), QStringLiteral("ESTUNMUES"), LugarCampo::Derecha, true}};
    d.ordenAleatorio = false;
    d.instrumento.reset();
    p.diseno = std::make_unique<DisenoColumna>();
    p.calcula = &Suma;
    return p;
}

class KemSuma : public HojaEstudio
{
public:
    KemSuma(EstadoGlobal& e, QSqlDatabase db, AperturaHoja a)
        : HojaEstudio(e, std::move(db), Piezas(), std::move(a))
    {
        auto* v = new QVBoxLayout(Pagina(RolPestana::Resultados));
        v->addWidget(CajaResultado(QStringLiteral("lblSuma"), Pagina(RolPestana::Resultados), 1000));
        ColocaDiagnostico(v, Pagina(RolPestana::Resultados));
        Inicia();
    }
};

} // namespace

class PruebaMarco : public QObject
{
    Q_OBJECT

    std::unique_ptr<CarpetaPrueba> carpeta;
    EstadoGlobal g;
    QSqlDatabase db;
    QStringList mensajes;

    QVariant estudio(const QString& numero, const QString& columna)
    {
        Recordset rs(db, QStringLiteral("ESTU"));
        rs.Abre(Filtro::Clave(QStringLiteral("ESTUNUMER"), numero));
        return rs.EOF_() ? QVariant() : rs.Valor(columna);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(AbreProgramaPrueba(carpeta, g, db));
        mensajes.clear();
        RespondeMensajes(mensajes);
    }
    void cleanup() { CierraProgramaPrueba(carpeta, g, db); }

    void metodoPropioDeCabeceraARegistro()
    {
        KemSuma h(g, db, {QStringLiteral("Alta"), {}});
        QCOMPARE(h.SSTab1->count(), 3);
        QVERIFY(h.Text1[15]->isReadOnly());
        QVERIFY(!h.BAleaPrev->isVisible() && !h.BAleaProx->isVisible());
        QVERIFY(!h.SSTab1->isTabEnabled(2));
        h.Text1[0]->setText("S-1");
        h.SSTab1->setCurrentIndex(1);
        QCOMPARE(h.celdas().Filas(), 4);
        // Without a random order the readings follow the grid: operator, trial, part.
        QVERIFY(!h.OrdenLectura().isEmpty());
        QCOMPARE(h.OrdenLectura()[0].parte, 1);
        QCOMPARE(h.OrdenLectura().size() > 1 ? h.OrdenLectura()[1].parte : 2, 2);
        for (int f = 0; f < 4; ++f)
            h.celdas().PonCelda(f, 1, QString::number(f + 2));
        h.BCalculo_Click();
        QCOMPARE(h.etiquetas["lblSuma"]->text(), QString("14"));
        QCOMPARE(h.Diagnostico->text(), QString("Alto"));
        QVERIFY(h.SSTab1->isTabEnabled(2) && h.BGuardar->isEnabled());
        h.BGuardar_Click();
        QCOMPARE(mensajes, QStringList());
        QCOMPARE(estudio("S-1", "ESTUMETOD").toString(), QString("S"));
        QCOMPARE(estudio("S-1", "ESTURRERR").toDouble(), 14.0);
        QCOMPARE(estudio("S-1", "ESTUA104").toDouble(), 5.0);
        QCOMPARE(g.ClaveActual, QString("S-1"));

        // Opened again in "Cambio": the readings come back and are computed at load.
        KemSuma c(g, db, {QStringLiteral("Cambio"), QStringLiteral("S-1")});
        QCOMPARE(c.celdas().Celda(3, 1), QString("5"));
        QCOMPARE(c.etiquetas["lblSuma"]->text(), QString("14"));
    }

    // A number the computations cannot use is refused when typed; cells never measured look
    // different from measured ones; closing with unsaved changes asks.
    void lecturasTecleadasYCambiosSinGuardar()
    {
        KemSuma h(g, db, {QStringLiteral("Alta"), {}});
        h.SSTab1->setCurrentIndex(1);
        ModeloCeldas* m = h.Table2->modelo();
        const QModelIndex x = m->index(0, 1);
        const struct
        {
            const char* texto;
            bool tomado;
        } casos[] = {{"12.5", true},    {"-3e150", true}, {"abc", true},  {"1e160", false},
                     {"-1e155", false}, {"1e400", false}, {"inf", false}, {"nan", false}};
        for (const auto& c : casos) {
            mensajes.clear();
            m->setData(x, QStringLiteral("7"), Qt::EditRole);
            const bool tomado = m->setData(x, QString::fromLatin1(c.texto), Qt::EditRole);
            QCOMPARE(tomado, c.tomado);
            QCOMPARE(h.celdas().Celda(0, 1), c.tomado ? QString::fromLatin1(c.texto) : QStringLiteral("7"));
            QTest::qWait(1);
            QCOMPARE(mensajes.size(), c.tomado ? 0 : 1);
        }
        const QColor medida = m->data(x, Qt::BackgroundRole).value<QColor>();
        const QColor sinMedir = m->data(m->index(1, 1), Qt::BackgroundRole).value<QColor>();
        QVERIFY(sinMedir.isValid() && sinMedir != medida);
        m->setData(x, QStringLiteral("abc"), Qt::EditRole);
        const QColor texto = m->data(x, Qt::BackgroundRole).value<QColor>();
        QVERIFY(texto.isValid() && texto != sinMedir);
        QVERIFY(!m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>().isValid()); // label column

        // Leaving: Cancel stays, Discard leaves without saving.
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        static QMessageBox::StandardButton respuesta = QMessageBox::Cancel;
        RespondeMensajes(mensajes, respuesta);
        h.close();
        QCOMPARE(mensajes, QStringList{Texto(0, 45)});
        QVERIFY(h.isVisible());
        respuesta = QMessageBox::Discard;
        h.BSalir_Click();
        QVERIFY(!h.isVisible());
        QVERIFY(estudio("", "ESTUNUMER").isNull());
        RespondeMensajes(mensajes);

        // Nothing changed: no question.
        KemSuma nueva(g, db, {QStringLiteral("Alta"), {}});
        mensajes.clear();
        nueva.BSalir_Click();
        QVERIFY(mensajes.isEmpty());
    }

    void estudioBorradoAntesDeCargar()
    {
        // The list showed the study; another user deleted it before the worksheet read it.
        KemSuma h(g, db, {QStringLiteral("Cambio"), QStringLiteral("NO-EXISTE")});
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith("KemSuma. Form Load."));
        QVERIFY(mensajes[0].contains("3021"));
        QVERIFY(mensajes[0].contains("NO-EXISTE"));
        // The worksheet stays usable: its grid is laid out and every tab can be entered.
        for (int i = 0; i < h.SSTab1->count(); ++i)
            h.SSTab1->setCurrentIndex(i);
        h.BCalculo_Click();
        QCOMPARE(h.etiquetas["lblSuma"]->text(), QString("0"));
    }

    void errorEnUnManejadorSeInformaYLaHojaSigue()
    {
        KemSuma h(g, db, {QStringLiteral("Alta"), {}});
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        h.Protege(QStringLiteral("BCalculo"), [] { throw ErrorDatos(13, QStringLiteral("Type mismatch")); });
        h.Protege(QStringLiteral("Recalcular"), [] { throw ErrorDatos(3021, QStringLiteral("silent")); });
        h.Protege(QStringLiteral("BGuardar"), [] { throw std::runtime_error("out of memory"); });
        QApplication::restoreOverrideCursor();
        QCOMPARE(mensajes.size(), 2);
        QVERIFY(mensajes[0].startsWith("KemSuma. BCalculo."));
        QVERIFY(mensajes[0].contains("13") && mensajes[0].contains("Type mismatch"));
        QVERIFY(mensajes[1].startsWith("KemSuma. BGuardar.") && mensajes[1].contains("out of memory"));
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(h.isEnabled());
    }
};

QTEST_MAIN(PruebaMarco)
#include "prueba_marco.moc"
