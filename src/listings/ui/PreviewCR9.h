#pragma once

#include "InformeListado.h"

#include <memory>
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace kem {

// The listing viewer: the report of a template, paged, with zoom, print and export.
class PreviewCR9 : public QDialog
{
    Q_OBJECT
public:
    explicit PreviewCR9(QWidget* padre = nullptr);
    ~PreviewCR9() override;

    // Set before Carga.
    QString Reporte; // template path
    QString TipoCnx; // "JET4" or "SQLSERVER"
    QString DataSource, UserName, Password, ICatalog;
    QString FormulaSelReg;
    QString FormulaNom[9], FormulaVal[9];
    QString SortCampo1, SortDir1, SortCampo2, SortDir2;
    bool HabilitarPrint = false, HabilitarExport = false;

    // Opens the template on the database and shows the first page; false after the error message.
    bool Carga();

    QToolButton *BPrimera, *BAnterior, *BSiguiente, *BUltima;
    QSpinBox* txtPagina;
    QLabel *lblPaginas, *lblRegistros, *Pagina;
    QComboBox* cboZoom;
    QPushButton *BImprimir, *BExportar;
    QScrollArea* Vista;

    InformeListado* informe() { return informe_.get(); }
    int PaginaActual() const { return pagina_; }
    void MuestraPagina(int n);
    // Exports without asking; false after the message.
    bool ExportaPdf(const QString& archivo);
    bool ExportaCsv(const QString& archivo);
    bool ExportaOdt(const QString& archivo);
    void BImprimir_Click();
    void BExportar_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void dibuja();
    void protege(const QString& rutina, const std::function<void()>& f);
    QSizeF papelPrograma() const;

    std::unique_ptr<InformeListado> informe_;
    int pagina_ = 0;
};

} // namespace kem
