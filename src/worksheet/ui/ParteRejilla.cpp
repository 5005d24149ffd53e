#include "ParteRejilla.h"

#include "ColaCaptura.h"
#include "Dialogos.h"
#include "Hoja.h"
#include "RejillaHoja.h"
#include "Textos.h"

#include <QApplication>
#include <QColor>
#include <QTimer>
#include <QWidget>

namespace kem {

ParteRejilla::ParteRejilla(std::unique_ptr<DisenoRejilla> diseno, const QString& nombre, int pestana,
                           bool enEntrada, const ResultadoEstudio& resultado, QWidget* pagina,
                           Guardia guardia)
    : QObject(pagina), diseno_(std::move(diseno)), nombre_(nombre), pestana_(pestana), enEntrada_(enEntrada),
      resultado_(resultado), guardia_(std::move(guardia))
{
    tabla_ = new RejillaHoja(celdas_, pagina);
    tabla_->setObjectName(nombre);
    connect(tabla_, &RejillaHoja::antesDeEditar, this,
            [this](int f, int c, const QString& tecla, bool& cancelar) {
                cancelar = true;
                guardia_(nombre_ + QStringLiteral("_BeforeColEdit"),
                         [&] { cancelar = !diseno_->EdicionPermitida(celdas_, f, c, tecla); });
            });
    // A paste skips the separators and the rows of results.
    tabla_->PonEntrada([this](int f, int c) { return diseno_->Editable(celdas_, f, c); });
    connect(tabla_, &RejillaHoja::celdaCambiada, this, &ParteRejilla::cambiada);
    QWidget* ventana = pagina->window();
    tabla_->modelo()->PonValidador([this, ventana](int f, int c, const QString& texto) {
        if (!diseno_->TextoAceptable(f, c, texto)) {
            QApplication::beep();
            const QString motivo = diseno_->Rechazo(f, c, texto);
            if (!motivo.isEmpty())
                QTimer::singleShot(0, this,
                                   [ventana, motivo] { Dialogos::Muestra(ventana, motivo, Icono::Aviso); });
            return false;
        }
        if (!ColaCaptura::NumeroInutilizable(texto))
            return true;
        QApplication::beep();
        QTimer::singleShot(0, this, [ventana, texto] {
            Dialogos::Muestra(ventana, texto.trimmed() + QStringLiteral(": ") + Texto(0, 70), Icono::Aviso);
        });
        return false;
    });
    // Reading cells never measured are grey; text that is not a number is marked.
    tabla_->modelo()->PonFondo([this](int f, int c) -> QColor {
        try {
            if (!diseno_->Editable(celdas_, f, c))
                return {};
            const QString t = celdas_.Celda(f, c).trimmed();
            if (t.isEmpty())
                return QColor(0xdc, 0xdc, 0xdc);
            bool ok = false;
            if (diseno_->LecturasDeTexto() || diseno_->ColumnaDeTexto(c))
                ok = diseno_->TextoAceptable(f, c, t);
            else
                t.toDouble(&ok);
            return ok ? QColor() : QColor(0xff, 0xd0, 0xc8);
        } catch (...) {
            return {};
        }
    });
    // Painting must never fail: a cell outside the array is painted black.
    tabla_->modelo()->PonColorTexto([this](int f, int c) {
        try {
            return QColor::fromRgb(diseno_->Color(celdas_, f, c, resultado_));
        } catch (...) {
            return QColor(Qt::black);
        }
    });
    ponColumnas();
}

ParteRejilla::~ParteRejilla() = default;

void ParteRejilla::ponColumnas()
{
    QVector<ColumnaHoja> cols;
    for (const ColumnaRejilla& c : diseno_->Columnas()) {
        ColumnaHoja h;
        h.titulo = c.titulo;
        h.anchoTwips = c.anchoTwips;
        h.centrada = c.centrada;
        cols.append(h);
    }
    tabla_->PonColumnas(cols, diseno_->ColumnasFijas());
    for (int col : diseno_->ColumnasOcultas())
        tabla_->OcultaEnIzquierda(col, true);
    tabla_->PonAnchoIzquierdaTwips(diseno_->AnchoIzquierdaTwips());
}

void ParteRejilla::Entrada(EntradaHoja& entrada) const
{
    if (enEntrada_)
        entrada.rejillas.insert(nombre_, celdas_);
}

void ParteRejilla::Nueva(const CuentasHoja& cuentas)
{
    diseno_->Dimensiona(celdas_, cuentas);
    diseno_->Ajusta(celdas_, cuentas);
    tabla_->Reenlaza();
}

void ParteRejilla::Ajusta(const CuentasHoja& cuentas)
{
    diseno_->Ajusta(celdas_, cuentas);
    tabla_->Reenlaza();
}

void ParteRejilla::Carga(const LeeCampo& campo, const CuentasHoja& cuentas)
{
    diseno_->Dimensiona(celdas_, cuentas);
    diseno_->CargaLecturas(celdas_, campo);
    diseno_->Ajusta(celdas_, cuentas);
    tabla_->Reenlaza();
}

void ParteRejilla::Bloquea()
{
    tabla_->PonSoloLectura(true);
}

void ParteRejilla::MuestraCalculo(const CuentasHoja& usadas)
{
    tabla_->modelo()->Repinta();
    for (int col = celdas_.ColMin(); col <= celdas_.ColMax(); ++col)
        tabla_->OcultaEnDerecha(col, col < diseno_->ColumnasFijas() || !diseno_->ColumnaVisible(col, usadas));
}

} // namespace kem
