#pragma once

#include <QString>
#include <QStringList>

namespace kem {

enum class Icono
{
    Ninguno,
    Informacion,
    Aviso,
    Error,
    Pregunta
};

// How the core tells the user something without knowing about windows.
// The program passes one that shows message boxes; tests pass one that records.
class CanalMensajes
{
public:
    virtual ~CanalMensajes() = default;
    virtual void avisa(const QString& texto, Icono icono) = 0;
};

// A channel that keeps the messages (tests, batch tools).
class MensajesGuardados : public CanalMensajes
{
public:
    void avisa(const QString& texto, Icono icono) override
    {
        textos.append(texto);
        ultimoIcono = icono;
    }
    QStringList textos;
    Icono ultimoIcono = Icono::Ninguno;
};

// The error report of every event routine: "Form. Routine." + line breaks + number + ".- " + description.
QString TextoError(const QString& modulo, const QString& rutina, long numero, const QString& descripcion);

} // namespace kem
