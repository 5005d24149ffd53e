/*
 * Provides shared window helpers: sizes given in twips, centring on the screen, a right-aligned
 * button row, password boxes and boxes that select their text on focus. Documents open through a
 * replaceable function pointer, the desktop opener by default, which tests swap with
 * PonAbridorDocumentos. ViewDocumento shows a warning through Dialogos when the file is missing or
 * the opener fails. SelectorFecha converts between dates and text with the program's own date
 * formatter and reader.
 */
#include "Ventanas.h"

#include "Dialogos.h"
#include "Fechas.h"
#include "Formatos.h"
#include "Textos.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace kem {

namespace {

bool abreConEscritorio(const QString& ruta)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}
// Null is never stored here, because PonAbridorDocumentos puts the desktop opener back when given
// null.
AbridorDocumentos g_abridor = abreConEscritorio;

class SeleccionFoco : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusIn)
            if (auto* caja = qobject_cast<QLineEdit*>(objeto))
                QTimer::singleShot(0, caja, &QLineEdit::selectAll);
        // Returning false lets the box handle the focus event as usual.
        return false;
    }
};

} // namespace

void AnchoParaTextos(QLabel* etiqueta, const QStringList& textos)
{
    const QFontMetrics fm(etiqueta->font());
    int texto = 0;
    for (const QString& t : textos)
        texto = std::max(texto, fm.horizontalAdvance(t));
    // A framed label indents left- or right-aligned text by half an "x".
    int sangria = std::max(0, etiqueta->indent());
    if (etiqueta->indent() < 0 && etiqueta->frameWidth() > 0)
        sangria = fm.horizontalAdvance(u'x') / 2;
    // Centred text gets no indent.
    if (!(etiqueta->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        sangria = 0;
    // The width is the widest text, plus frame and margin on both sides, plus the indent and one
    // blank as slack.
    const int ancho =
        texto + 2 * (etiqueta->frameWidth() + etiqueta->margin()) + sangria + fm.horizontalAdvance(u' ');
    // An existing larger minimum is never reduced.
    etiqueta->setMinimumWidth(std::max(etiqueta->minimumWidth(), ancho));
}

void FijaTamano(QWidget* ventana, int anchoTwips, int altoTwips)
{
    // Keeps only the window type and asks for a title and close button alone, which drops the
    // other frame buttons.
    ventana->setWindowFlags((ventana->windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // expandedTo works on each side separately: 6000x1800 twips is 400x120, and a size hint of
    // 380x150 gives 400x150.
    ventana->setFixedSize(TamanoTwips(anchoTwips, altoTwips).expandedTo(ventana->sizeHint()));
}

void CentraEnPantalla(QWidget* ventana)
{
    // frameGeometry includes the frame, so the whole window is centred; with no screen the window
    // stays where it is.
    if (QScreen* s = ventana->screen()) {
        QRect r = ventana->frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        ventana->move(r.topLeft());
    }
}

QHBoxLayout* FilaBotones(std::initializer_list<QPushButton*> botones)
{
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    for (QPushButton* b : botones)
        fila->addWidget(b);
    return fila;
}

void ConfiguraCajaClave(QLineEdit* caja)
{
    caja->setEchoMode(QLineEdit::Password);
    // The style sets the echo character by its character code.
    caja->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    caja->setMaxLength(8);
}

void SeleccionaAlEntrar(QLineEdit* caja)
{
    // The filter is parented to the box, so it is deleted along with the box.
    caja->installEventFilter(new SeleccionFoco(caja));
}

void PonAbridorDocumentos(AbridorDocumentos abridor)
{
    g_abridor = abridor ? abridor : abreConEscritorio;
}

bool ViewDocumento(QWidget* padre, const QString& ruta, int seccionFalla, int entradaFalla)
{
    // The opener is tried only for an existing regular file, so a folder or a missing path goes
    // straight to the warning.
    if (QFileInfo(ruta).isFile() && g_abridor(ruta))
        return true;
    Dialogos::Muestra(
        padre, ruta + QStringLiteral("\n\n") + Texto(seccionFalla, entradaFalla) + QStringLiteral("\n"),
        Icono::Aviso);
    return false;
}

QString SelectorFecha::textFromDateTime(const QDateTime& fecha) const
{
    const QString t = FormatoFecha(fecha.date());
    // For days 1 to 9 a '0' is put in front of FormatoFecha's text.
    return fecha.date().day() < 10 ? u'0' + t : t;
}

QDateTime SelectorFecha::dateTimeFromText(const QString& texto) const
{
    const QDate f = LeeFecha(texto);
    // Unreadable text keeps the current date instead of producing an invalid one.
    return f.isValid() ? QDateTime(f, QTime(0, 0)) : dateTime();
}

QValidator::State SelectorFecha::validate(QString& texto, int&) const
{
    const QDate f = LeeFecha(texto);
    // Text is never reported as Invalid, so typing is not blocked. An unreadable or out-of-range
    // date stays Intermediate and is not accepted as the value.
    return f.isValid() && f >= minimumDate() && f <= maximumDate() ? QValidator::Acceptable
                                                                   : QValidator::Intermediate;
}

} // namespace kem
