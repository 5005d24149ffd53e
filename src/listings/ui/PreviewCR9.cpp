/*
 * Shows a paged listing report in a dialog, with page navigation, zoom, printing and export. Carga
 * builds an InformeListado from the public connection, formula and sort fields. MuestraPagina then
 * clamps the requested page, and dibuja renders it to an image sized by the zoom choice. The
 * navigation buttons, the page spin box and the zoom combo run their work through protege, which
 * shows ErrorDatos and std::exception as an error dialog instead of letting them leave a slot.
 * Page counts are known only as far as the report has laid out pages, so the spin box range and
 * the next and last buttons are recomputed after each draw.
 */
#include "PreviewCR9.h"

#include "BaseDatos.h"
#include "CadenaConexion.h"
#include "Dialogos.h"
#include "ErrorDatos.h"
#include "ImpresionHoja.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kem {

namespace {

// Negative sentinels stored as combo data next to the percentages; dibuja and the resize and show
// handlers test for data below zero to know that the scale depends on the viewport size.
constexpr int kAnchoPagina = -1, kPaginaCompleta = -2; // zoom choices that follow the window

// The icon comes from the parent's current style.
QToolButton* boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, const QString& ayuda)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setIcon(padre->style()->standardIcon(icono));
    b->setToolTip(ayuda);
    return b;
}

// Scoped wait cursor: construction pushes the override cursor and destruction pops it, so the
// cursor comes back even when the guarded code throws.
struct Reloj
{
    Reloj() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Reloj() { QApplication::restoreOverrideCursor(); }
};

} // namespace

PreviewCR9::PreviewCR9(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("PreviewCR9"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    BPrimera = boton(this, "BPrimera", QStyle::SP_MediaSkipBackward, Texto(8, 18));
    BAnterior = boton(this, "BAnterior", QStyle::SP_MediaSeekBackward, Texto(8, 19));
    BSiguiente = boton(this, "BSiguiente", QStyle::SP_MediaSeekForward, Texto(8, 20));
    BUltima = boton(this, "BUltima", QStyle::SP_MediaSkipForward, Texto(8, 21));
    txtPagina = new QSpinBox(this);
    txtPagina->setObjectName(QStringLiteral("txtPagina"));
    // Starts as a single page; dibuja widens the range once the report says how many pages it
    // knows.
    txtPagina->setRange(1, 1);
    txtPagina->setPrefix(Texto(8, 30) + u' ');
    lblPaginas = new QLabel(this);
    lblRegistros = new QLabel(this);
    lblRegistros->setObjectName(QStringLiteral("lblRegistros"));
    cboZoom = new QComboBox(this);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    for (int z : {50, 75, 100, 125, 150, 200})
        cboZoom->addItem(QString::number(z) + u'%', z);
    cboZoom->addItem(Texto(8, 22), kAnchoPagina);
    cboZoom->addItem(Texto(8, 23), kPaginaCompleta);
    // Fit to width is the starting zoom, so the first draw depends on the viewport size, which
    // showEvent handles.
    cboZoom->setCurrentIndex(cboZoom->findData(kAnchoPagina));
    BImprimir = new QPushButton(Texto(8, 16), this);
    BImprimir->setObjectName(QStringLiteral("BImprimir"));
    BExportar = new QPushButton(Texto(8, 17), this);
    BExportar->setObjectName(QStringLiteral("BExportar"));

    // Created without a parent; setWidget below gives the scroll area ownership of it.
    Pagina = new QLabel;
    Pagina->setObjectName(QStringLiteral("Pagina"));
    Pagina->setAlignment(Qt::AlignCenter);
    Vista = new QScrollArea(this);
    Vista->setObjectName(QStringLiteral("Vista"));
    Vista->setWidget(Pagina);
    // A resizable widget is stretched over the viewport, and the centre alignment then centres a
    // page smaller than the window.
    Vista->setWidgetResizable(true);
    Vista->setBackgroundRole(QPalette::Dark);

    auto* barra = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{BPrimera, BAnterior, txtPagina, lblPaginas, BSiguiente,
                                                      BUltima, cboZoom})
        barra->addWidget(w);
    barra->addSpacing(12);
    barra->addWidget(lblRegistros);
    barra->addStretch();
    barra->addWidget(BImprimir);
    barra->addWidget(BExportar);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(4, 4, 4, 4);
    capa->addLayout(barra);
    capa->addWidget(Vista, 1);

    // Wraps a page computation into a slot. The computation runs at click time, so it reads the
    // current pagina_, and MuestraPagina clamps whatever it returns: BAnterior on page 0 asks for
    // -1 and stays on 0.
    auto ir = [this](std::function<int()> pagina) {
        return [this, pagina] { protege(QStringLiteral("Pagina"), [&] { MuestraPagina(pagina()); }); };
    };
    connect(BPrimera, &QToolButton::clicked, this, ir([] { return 0; }));
    connect(BAnterior, &QToolButton::clicked, this, ir([this] { return pagina_ - 1; }));
    connect(BSiguiente, &QToolButton::clicked, this, ir([this] { return pagina_ + 1; }));
    // Asking for TotalPaginas is done under the wait cursor; with no report loaded the target is
    // 0, where MuestraPagina returns at once.
    connect(BUltima, &QToolButton::clicked, this, ir([this] {
                Reloj r;
                return informe_ ? informe_->TotalPaginas() - 1 : 0;
            }));
    // The spin box counts from one and pages count from zero.
    connect(txtPagina, &QSpinBox::editingFinished, this, ir([this] { return txtPagina->value() - 1; }));
    connect(cboZoom, &QComboBox::currentIndexChanged, this,
            [this] { protege(QStringLiteral("Zoom"), [this] { dibuja(); }); });
    connect(BImprimir, &QPushButton::clicked, this, &PreviewCR9::BImprimir_Click);
    connect(BExportar, &QPushButton::clicked, this, &PreviewCR9::BExportar_Click);
    resize(TamanoTwips(15000, 10500));
}

PreviewCR9::~PreviewCR9() = default;

// ErrorDatos is reported with its own number, and any other std::exception with number 0, under
// the routine name rutina; other exception types are not caught here.
void PreviewCR9::protege(const QString& rutina, const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErrorDatos& e) {
        Dialogos::Error(this, objectName(), rutina, e.numero(), e.descripcion());
    } catch (const std::exception& e) {
        Dialogos::Error(this, objectName(), rutina, 0, QString::fromUtf8(e.what()));
    }
}

// Paper of the program-wide printer in millimetres; it is handed to the report through PonPapel
// after loading, printing and PDF export.
QSizeF PreviewCR9::papelPrograma() const
{
    return ImpresoraDelPrograma().pageLayout().pageSize().size(QPageSize::Millimeter);
}

bool PreviewCR9::Carga()
{
    Reloj r;
    try {
        ParametrosConexion c;
        c.tipo = TipoCnx;
        // Server connections carry the catalog and credentials; otherwise DataSource is taken as
        // the database file path.
        if (TipoCnx == kConexionServidor) {
            c.servidor = DataSource;
            c.catalogo = ICatalog;
            c.usuario = UserName;
            c.claveBD = Password;
        } else {
            c.rutaBD = DataSource;
        }
        ParametrosInforme p;
        p.reporte = Reporte;
        p.formula = FormulaSelReg;
        // Up to nine formula name and value pairs; empty names are skipped and names are stored
        // upper-cased.
        for (int k = 0; k < 9; ++k)
            if (!FormulaNom[k].isEmpty())
                p.valores.insert(FormulaNom[k].toUpper(), TextoDeValorFormula(FormulaVal[k]));
        // Two optional sort keys in order; the flag is set only for a direction text of "-".
        for (const auto& [campo, dir] : {std::pair{SortCampo1, SortDir1}, std::pair{SortCampo2, SortDir2}})
            if (!campo.isEmpty())
                p.orden.append({campo, dir == u"-"});
        // The listing definition is found by the template's file name alone, without its
        // directory; an unknown name fails with a not-found error that shows the full path.
        const std::optional<Listado> listado = ListadoDeReporte(QFileInfo(Reporte).fileName());
        if (!listado)
            throw ErrorDatos(kErrArchivoNoEncontrado, Texto(0, 145) + Reporte);
        // Assigning the unique_ptr destroys any report loaded before.
        informe_ = std::make_unique<InformeListado>(AbreBaseDatos(ArmaCadenaConexion(c)), *listado, p);
        informe_->PonPapel(papelPrograma());
        lblRegistros->setText(QString::number(informe_->consulta().Cuenta()) + u' ' + Texto(8, 28));
    } catch (const ErrorDatos& e) {
        // The wait cursor is lifted while the error dialog is open and pushed back afterwards, so
        // Reloj's destructor still pops exactly one level.
        QApplication::restoreOverrideCursor();
        Dialogos::Error(this, objectName(), QStringLiteral("Form_Load"), e.numero(), e.descripcion());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    }
    // Print and export permissions are applied only after a successful load.
    BImprimir->setEnabled(HabilitarPrint);
    BExportar->setEnabled(HabilitarExport);
    MuestraPagina(0);
    return true;
}

// Clamps n at 0 from below, then steps back until ExistePagina accepts it. A request past the end
// therefore lands on the last page: 12 on a 10-page report probes 12, 11 and 10, then shows index
// 9. Page 0 is never probed.
void PreviewCR9::MuestraPagina(int n)
{
    if (!informe_)
        return;
    n = std::max(0, n);
    while (n > 0 && !informe_->ExistePagina(n))
        --n;
    pagina_ = n;
    dibuja();
}

void PreviewCR9::dibuja()
{
    if (!informe_)
        return;
    const QSizeF mm = informe_->Pagina();
    const int zoom = cboZoom->currentData().toInt();
    // Fitted zooms use the viewport minus 24 pixels in each direction.
    const QSize hueco = Vista->viewport()->size() - QSize(24, 24);
    double escala; // pixels per millimetre
    // Fixed zooms assume 96 pixels per inch: 100% gives 96/25.4, about 3.78 px/mm, so a 210 mm
    // page is about 794 px wide. Fit to width on a 1000 px viewport gives 976/210, about 4.65
    // px/mm.
    if (zoom == kAnchoPagina)
        escala = hueco.width() / mm.width();
    else if (zoom == kPaginaCompleta)
        escala = std::min(hueco.width() / mm.width(), hueco.height() / mm.height());
    else
        escala = zoom / 100.0 * 96 / 25.4;
    // A floor of 0.5 px/mm keeps the image from being empty or negative when the viewport is
    // smaller than the margin.
    escala = std::max(escala, 0.5);
    // The image is allocated in device pixels and tagged with the ratio, so on a 2x screen it has
    // twice the pixels but the same logical size.
    const qreal dpr = devicePixelRatioF();
    QImage imagen((mm * escala * dpr).toSize(), QImage::Format_RGB32);
    imagen.setDevicePixelRatio(dpr);
    {
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        informe_->Dibuja(p, QRectF(QPointF(0, 0), mm * escala), pagina_);
    }
    Pagina->setPixmap(QPixmap::fromImage(imagen));
    // The page count is shown once the last page has been laid out.
    const bool fin = informe_->FinConocido();
    const int conocidas = informe_->PaginasConocidas();
    {
        // Blocked so that these programmatic changes emit no spin box signals.
        const QSignalBlocker b(txtPagina);
        // Until the end is known, the maximum reaches one page past the current one: on index 4
        // with 3 pages known, the maximum is 6.
        txtPagina->setRange(1, fin ? conocidas : std::max(conocidas, pagina_ + 2));
        txtPagina->setValue(pagina_ + 1);
    }
    lblPaginas->setText(Texto(8, 31) + u' ' + (fin ? QString::number(conocidas) : QStringLiteral("…")));
    BPrimera->setEnabled(pagina_ > 0);
    BAnterior->setEnabled(pagina_ > 0);
    // Next and last stay enabled until the end is known, even on what turns out to be the last
    // page.
    const bool ultima = fin && pagina_ + 1 >= conocidas;
    BSiguiente->setEnabled(!ultima);
    BUltima->setEnabled(!ultima);
}

void PreviewCR9::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Only the fitted zooms depend on the viewport, so only they redraw on resize.
    if (informe_ && cboZoom->currentData().toInt() < 0)
        protege(QStringLiteral("Form_Resize"), [this] { dibuja(); });
}

void PreviewCR9::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The page fitted to the window once it has its size.
    if (informe_ && cboZoom->currentData().toInt() < 0)
        protege(QStringLiteral("Form_Load"), [this] { dibuja(); });
}

void PreviewCR9::BImprimir_Click()
{
    protege(QStringLiteral("BImprimir"), [this] {
        if (!informe_)
            return;
        // The printer and paper last used by the program, as the worksheets print.
        QPrinter impresora(QPrinter::HighResolution);
        QPrinter& programa = ImpresoraDelPrograma();
        // The name is copied only from a native printer that has one; otherwise the dialog keeps
        // its default printer.
        if (programa.outputFormat() == QPrinter::NativeFormat && !programa.printerName().isEmpty())
            impresora.setPrinterName(programa.printerName());
        impresora.setPageSize(programa.pageLayout().pageSize());
        impresora.setDocName(windowTitle());
        QPrintDialog dialogo(&impresora, this);
        if (dialogo.exec() != QDialog::Accepted)
            return;
        {
            Reloj r;
            // A false result from ImprimeInforme shows a warning naming the routine.
            if (!ImprimeInforme(*informe_, impresora))
                Dialogos::Muestra(this, objectName() + QStringLiteral(". BImprimir."), Icono::Aviso);
        }
        // The dialog's choices become the program printer for later jobs: the name only for a
        // native printer, the paper in every case.
        if (impresora.outputFormat() == QPrinter::NativeFormat)
            programa.setPrinterName(impresora.printerName());
        programa.setPageSize(impresora.pageLayout().pageSize());
        // The report is re-laid out on the possibly new paper, and the current page is shown
        // again, with MuestraPagina clamping it if the page count shrank.
        informe_->PonPapel(papelPrograma());
        MuestraPagina(pagina_);
    });
}

bool PreviewCR9::ExportaPdf(const QString& archivo)
{
    bool ok = false;
    // ok stays false when protege catches an exception, so a thrown error is followed by the same
    // warning as a failed export.
    protege(QStringLiteral("BExportar"), [&] {
        Reloj r;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(archivo);
        pdf.setPageSize(ImpresoraDelPrograma().pageLayout().pageSize());
        pdf.setDocName(windowTitle());
        pdf.setCreator(QStringLiteral("Kem2018"));
        ok = ImprimeInforme(*informe_, pdf);
        // The report's paper is reset from the program printer after printing, as BImprimir_Click
        // does.
        informe_->PonPapel(papelPrograma());
    });
    if (!ok)
        Dialogos::Muestra(this, Texto(0, 146) + archivo, Icono::Aviso);
    return ok;
}

bool PreviewCR9::ExportaCsv(const QString& archivo)
{
    bool ok = false;
    protege(QStringLiteral("BExportar"), [&] {
        Reloj r;
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // open or a thrown export leaves an existing file as it was.
        QSaveFile f(archivo);
        if (!f.open(QIODevice::WriteOnly))
            return;
        kem::ExportaCsv(*informe_, f);
        ok = f.commit();
    });
    if (!ok)
        Dialogos::Muestra(this, Texto(0, 146) + archivo, Icono::Aviso);
    return ok;
}

bool PreviewCR9::ExportaOdt(const QString& archivo)
{
    bool ok = false;
    protege(QStringLiteral("BExportar"), [&] {
        Reloj r;
        ok = kem::ExportaOdt(*informe_, archivo);
    });
    if (!ok)
        Dialogos::Muestra(this, Texto(0, 146) + archivo, Icono::Aviso);
    return ok;
}

void PreviewCR9::BExportar_Click()
{
    protege(QStringLiteral("BExportar"), [this] {
        if (!informe_)
            return;
        // The order of the filters fixes the index used below: 0 PDF, 1 ODT, 2 CSV, matching
        // extensiones.
        const QStringList tipos{Texto(8, 24), Texto(8, 25), Texto(8, 26)};
        QString tipo = tipos[0];
        QString nombre = QFileInfo(Reporte).completeBaseName();
        QString archivo = QFileDialog::getSaveFileName(this, BExportar->text().remove(u'&'), nombre,
                                                       tipos.join(QStringLiteral(";;")), &tipo);
        if (archivo.isEmpty())
            return;
        // If the selected filter text is not in the list, indexOf gives -1, which is clamped to 0
        // (PDF).
        const int i = std::max<qsizetype>(0, tipos.indexOf(tipo));
        const char* extensiones[] = {".pdf", ".odt", ".csv"};
        // An extension is added only when the name has none; a name with some other extension
        // keeps it and is still written in the selected format.
        if (QFileInfo(archivo).suffix().isEmpty())
            archivo += QLatin1String(extensiones[i]);
        const bool ok = i == 0 ? ExportaPdf(archivo) : i == 1 ? ExportaOdt(archivo) : ExportaCsv(archivo);
        // Only success is reported here; each Exporta method has already shown its own failure
        // message.
        if (ok)
            Dialogos::Muestra(this, Texto(8, 27) + archivo, Icono::Informacion);
    });
}

} // namespace kem
