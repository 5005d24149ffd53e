#pragma once

#include "DefinicionHoja.h"
#include "ParteHoja.h"
#include "ResultadoEstudio.h"

#include <functional>
#include <QDate>
#include <QMap>
#include <QObject>
#include <QVector>

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
class QWidget;

namespace kem {

// The fields of a worksheet: the header form on the header tab (the method, number, date,
// instrument with its location, the identification fields on the left, the counts with their spin
// bars on the right, the capture line and the remarks) and the fields of the definition that stand
// on other tabs (a form there, or a chart's controls). It keeps the counts within their limits and
// says when the user changed a stored field.
class ParteCabecera : public QObject, public ParteHoja
{
    Q_OBJECT
public:
    ParteCabecera(const DefinicionHoja& def, const QVector<QWidget*>& paginas, bool consulta, QObject* padre);

    QMap<int, QLineEdit*> Text1; // every field but the remarks (Text1Obser), by index
    QPlainTextEdit* Text1Obser = nullptr;
    QComboBox* CInstr;
    QDateEdit* dtpFecha;
    QMap<int, QLabel*> Label1;   // field labels; Label1[25] is the capture mode
    QScrollBar* VScroll[5] = {}; // 1..4
    QLabel* lblMetodo;

    // Lays the fields of the other tabs out; controlesDe gives the controls row of a chart tab
    // (null for any other tab).
    void ColocaCampos(const std::function<QHBoxLayout*(int pestana)>& controlesDe);

    QString Texto1(int i) const;
    void PonTexto1(int i, const QString& t);
    void LimitaCampo(int indice);
    void SincroBarras();
    int Cuenta(int indice) const; // a count field as a whole number within its limits
    CuentasHoja Cuentas() const;

    // While loading, nothing the program writes counts as the user's change.
    void PonCargando(bool cargando) { cargando_ = cargando; }
    // The date a worksheet opened read-only keeps.
    void PonFechaGuardada(const QDate& fecha) { fechaGuardada_ = fecha; }
    // The instrument box as the lookup left it: leaving the box unchanged looks nothing up again.
    void PonInstrumentoTraido(const QString& texto) { instrTraido_ = texto; }
    int Pestana() const override { return def_.IndicePestana(RolPestana::Cabecera); }
    // The defaults of "Alta": every field, today's date, no instrument.
    void Nueva(const CuentasHoja& cuentas) override;
    // The stored fields, the date and the instrument's key; a field not stored keeps its default.
    void Carga(const LeeCampo& campo, const CuentasHoja& cuentas) override;
    // The key, the stored fields, the method, the instrument's key (the first 15 characters of its
    // box) and the date.
    CamposRegistro Campos(const CuentasHoja& cuentas) const override;
    // Read-only: every stored field and the instrument; a chart's controls stay usable.
    void Bloquea() override;
    // The text of every field, by index.
    void Entrada(EntradaHoja& entrada) const override;

    // The page's box layout, made when it has none.
    static QBoxLayout* CapaDe(QWidget* pagina);

Q_SIGNALS:
    void cambiada();                // the user changed a stored field
    void instrumentoElegido();      // an instrument was chosen from the list, or the box was left
    void divisorDejado(int indice); // a divisor field was left
    void controlCambiado();         // a chart's control changed

private:
    void construye(QGridLayout* g);
    void cambiaBarra(int i, int valor);
    bool eventFilter(QObject* o, QEvent* e) override;

    const DefinicionHoja& def_;
    QVector<QWidget*> paginas_;
    bool consulta_;
    bool cargando_ = false;
    QDate fechaGuardada_;
    QString instrTraido_;
};

} // namespace kem
