#pragma once

#include <functional>
#include <memory>
#include <QDate>
#include <QMainWindow>
#include <QMap>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;

namespace kem {

struct EstadoGlobal;
class KemAvisos;
class KemRep;

// The main window: cover picture and the menu from which everything is reached.
class Kem : public QMainWindow
{
    Q_OBJECT
public:
    explicit Kem(EstadoGlobal& estado, QWidget* padre = nullptr);
    ~Kem() override;

    // Shows the window and asks for the password; false when the program must end.
    bool Arranca();

    // After the password, with a server: opens the connection; when it fails, says why and opens
    // the connection window. False then.
    bool CompruebaConexion();
    // Creates the indexes the database lacks, when the user may write.
    void PreparaIndices();

    // After the password: the due-date reminders, when there are any and the user has not turned them
    // off. Null when none is shown.
    KemAvisos* AvisaVencimientos(const QDate& hoy);

    // Menu items by name ("MITipo", "MUAccE", ...).
    QAction* Item(const QString& nombre) const { return items_.value(nombre); }
    QMenu* Menu(const QString& nombre) const { return menus_.value(nombre); }

    QLabel* Caratula;

    void PonTitulo();
    // Opens a browser list once; later calls bring it forward.
    void AbreLista(const QString& nombre);
    // Opens the listing window of "KEMRINS", "KEMREST" or "KEMRCAL" in the interface's language.
    KemRep* AbreListado(const QString& listado);

private:
    using Accion = std::function<void()>;
    QMenu* agregaMenu(const char* nombre, int entrada, const char* espanol);
    QAction* agregaItem(QMenu* menu, const char* nombre, int entrada, const char* espanol, Accion accion);
    template <typename M>
    QAction* agregaItem(QMenu* menu, const char* nombre, int entrada, const char* espanol,
                        M miembro) requires std::is_member_function_pointer_v<M>
    {
        return agregaItem(menu, nombre, entrada, espanol, Accion([this, miembro] { (this->*miembro)(); }));
    }

    void MImpre_Click();
    void MRCrit_Click();
    void MUCone_Click();
    void MURepa_Click();
    void MUAccL_Click();
    void MUAccE_Click();
    void MUComprobe_Click();
    void MUEmpresa_Click();
    void MHelpPDF_Click();
    void cambiaClave(int seccionTitulo, const QString& archivo, int algoritmo);

    // Opens an ordinary window once; later calls bring it forward.
    template <typename V, typename F> V* AbreUnica(QPointer<V>& ventana, F crea)
    {
        if (!ventana) {
            ventana = crea();
            ventana->setAttribute(Qt::WA_DeleteOnClose);
        }
        ventana->show();
        ventana->raise();
        ventana->activateWindow();
        return ventana;
    }

    EstadoGlobal& estado_;
    QPointer<class FrmDirec> frmDirec_;
    QPointer<class KemCrit> kemCrit_;
    QPointer<class KemAvisos> kemAvisos_;
    QMap<QString, QPointer<class ListaKem>> listas_;
    QMap<QString, QPointer<KemRep>> listados_;
    QMap<QString, QAction*> items_;
    QMap<QString, QMenu*> menus_;
};

} // namespace kem
