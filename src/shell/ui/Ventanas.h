#pragma once

#include <initializer_list>
#include <QDateEdit>
#include <QSize>
#include <QString>
#include <QStringList>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kem {

// 15 twips make one device-independent pixel.
constexpr int Twips(int twips)
{
    return twips / 15;
}
inline QSize TamanoTwips(int ancho, int alto)
{
    return {Twips(ancho), Twips(alto)};
}

// Fixes a window at the size given in twips, or larger where its contents need it.
void FijaTamano(QWidget* ventana, int anchoTwips, int altoTwips);

// Makes a label at least wide enough for the widest of some texts it may show.
void AnchoParaTextos(QLabel* etiqueta, const QStringList& textos);

// Places a window in the middle of its screen.
void CentraEnPantalla(QWidget* ventana);

// A row of buttons aligned to the right.
QHBoxLayout* FilaBotones(std::initializer_list<QPushButton*> botones);

// A password box: shows "*" for every character and takes at most 8.
void ConfiguraCajaClave(QLineEdit* caja);

// Selects the whole text of a box every time it gets the focus.
void SeleccionaAlEntrar(QLineEdit* caja);

// Opens a document with the desktop's associated program; shows the failure message
// (path, two line feeds, language text, a line feed) and returns false when it cannot.
bool ViewDocumento(QWidget* padre, const QString& ruta, int seccionFalla = 7, int entradaFalla = 35);

// A date picker showing dd/mmm/yyyy with the month names of the language texts.
class SelectorFecha : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    QString textFromDateTime(const QDateTime& fecha) const override;
    QDateTime dateTimeFromText(const QString& texto) const override;
    QValidator::State validate(QString& texto, int&) const override;
};

// Tests replace the desktop opener.
using AbridorDocumentos = bool (*)(const QString& ruta);
void PonAbridorDocumentos(AbridorDocumentos abridor);

} // namespace kem
