#pragma once

#include <functional>
#include <QMessageBox>
#include <QString>

class QWidget;

namespace kem {

// Message and input boxes of Comprobe, answerable in tests.
class Cuadros
{
public:
    struct Peticion
    {
        QString texto;
        QMessageBox::Icon icono = QMessageBox::NoIcon;
        QMessageBox::StandardButtons botones = QMessageBox::Ok;
        bool pideTexto = false;
        QString porOmision; // input boxes
    };
    struct Respuesta
    {
        QMessageBox::StandardButton boton = QMessageBox::Ok;
        QString texto; // input boxes: the answer (empty: cancelled)
    };
    using Respondedor = std::function<Respuesta(const Peticion&)>;

    static QMessageBox::StandardButton Muestra(QWidget* padre, const QString& texto, QMessageBox::Icon icono,
                                               QMessageBox::StandardButtons botones = QMessageBox::Ok);
    // Empty when the user cancels.
    static QString PideTexto(QWidget* padre, const QString& indicacion, const QString& porOmision);

    // With an answerer installed no box is shown; pass nullptr to show them again.
    static void PonRespondedor(Respondedor r);
};

} // namespace kem
