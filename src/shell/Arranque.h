#pragma once

#include "CadenaConexion.h"
#include "EstadoGlobal.h"
#include "Mensajes.h"

#include <memory>
#include <QDateTime>
#include <QLockFile>
#include <QString>

namespace kem {

inline const QString kArchivoTextos = QStringLiteral("ZnLang.VDK");
inline const QString kArchivoDirec = QStringLiteral("ZNDIREC.VDK");
inline const QString kArchivoPathInit = QStringLiteral("PathInit.VDK");
inline const QString kArchivoImpresion = QStringLiteral("ZNIMPRE.VDK");
inline const QString kArchivoEmpresa = QStringLiteral("EMPRESA.VDK");
inline const QString kArchivoCaratula = QStringLiteral("CARATULA.JPG");
inline const QString kArchivoManual = QStringLiteral("Kem2018.PDF");
inline const QString kServidorPorOmision = QStringLiteral("localhost");

// Holds the single-instance lock of a program folder for as long as it lives.
class CandadoInstancia
{
public:
    explicit CandadoInstancia(const QString& rutaConfig);
    ~CandadoInstancia();
    CandadoInstancia(const CandadoInstancia&) = delete;
    CandadoInstancia& operator=(const CandadoInstancia&) = delete;
    // True when another running copy holds the lock.
    bool OtraCopia() const { return otraCopia_; }

private:
    std::unique_ptr<QLockFile> candado_;
    bool otraCopia_ = false;
};

// Sets the program, settings and report folders from the program folder (portable or installed).
void PonRutas(EstadoGlobal& g, const QString& carpetaPrograma);

// Installed mode: creates the per-user settings folder from the templates; false (after one
// message naming the folder and the reason) when it cannot: the program must end.
bool PreparaConfig(const EstadoGlobal& g, CanalMensajes& canal);

// Start-up: folders, language texts, passwords, first-run settings, connection text and
// company name. Every message goes through canal; false means the program must end.
bool Arranca(const QString& carpetaPrograma, EstadoGlobal& g, CanalMensajes& canal,
             const QDateTime& ahora = QDateTime::currentDateTime());

// Takes a connection into the shared state and builds its connection text (the password is ClaveBD).
void PonConexion(EstadoGlobal& g, const ParametrosConexion& p);

// Reads the database, read and write passwords; false (after one message) when a file is missing
// or damaged: the program must not go on with it.
bool LeeClaves(EstadoGlobal& g, CanalMensajes& canal);

// The six lines of the connection settings written at first run (rutaBD: the database folder).
QStringList DirecPrimeraVez(const QString& rutaBD);
// The six lines of the connection settings, the block of the chosen kind first.
QStringList LineasDirec(const ParametrosConexion& p);
// Replaces the connection settings file.
bool GuardaDirec(const QString& rutaConfig, const ParametrosConexion& p, QString* error = nullptr);

// Removes what a write of a settings file killed half-way left behind: "<settings file>." and six
// letters of mixed case, as the atomic replacement names its temporary, older than a minute.
// Returns the names removed.
QStringList BorraTemporalesConfig(const QString& rutaConfig);

// Company name, kept in its own settings file (missing file: empty name).
QString LeeNombreEmpresa(const QString& rutaConfig);
bool GuardaNombreEmpresa(const QString& rutaConfig, const QString& nombre, QString* error = nullptr);

} // namespace kem
