/*
 * Turns one JSON study record into the PDF its worksheet would print. ImprimeInforme first checks
 * the destination, the method, the print choice and the study number. It then loads the program
 * folder's settings into the global state through Prepara and stores the record, with optional
 * INST and TIPO objects, in a throwaway SQLite database through Guarda and ValorColumna. It opens
 * the method's worksheet on that database and prints the chosen pages to a temporary PDF, which is
 * then copied over the destination. Dialog boxes raised along the way are captured as texts:
 * computation warnings go to standard error, and any other box is a failure.
 */
#include "InformeKemcalc.h"

#include "Arranque.h"
#include "BaseDatos.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "HojasMetodo.h"
#include "ImpresionHoja.h"
#include "Metodos.h"
#include "Recordset.h"
#include "Rutas.h"

#include <cstdio>
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

namespace kem {

namespace {

// Wraps a method code or study number in double quotes for the failure messages below.
QString Comillas(const QString& t)
{
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// The value a column of the schema stores for a JSON value; null for null or missing.
QVariant ValorColumna(const RegistroJson& r, const ColumnaEsquema& c)
{
    // The column is looked up by its upper-cased name among the record's fields. A missing key and
    // a JSON null both give a null QVariant, which Guarda reads as "leave the column unset".
    const QJsonValue v = r.Campos().value(c.nombre.toUpper());
    if (v.isUndefined() || v.isNull())
        return {};
    switch (c.tipo) {
    case TipoColumna::Numero: {
        // A number column takes a JSON number as it is, or a text that parses as a double after
        // trimming. For example, " 2.5 " gives 2.5, while "abc" or "" leaves ok false and the
        // column is refused by name.
        bool ok = v.isDouble();
        const double x = ok ? v.toDouble() : v.toString().trimmed().toDouble(&ok);
        if (!ok)
            FallaKemcalc(QStringLiteral("%1 must be a number").arg(c.nombre));
        return x;
    }
    // Dates go through FechaKemcalc with the column's name for its messages; every other column
    // type keeps the record's text.
    case TipoColumna::Fecha:
        return FechaKemcalc(c.nombre, r.TextoDe(c.nombre));
    default:
        return r.TextoDe(c.nombre);
    }
}

// Adds one record of a table with every column the JSON object gives.
void Guarda(QSqlDatabase db, const QString& tabla, const RegistroJson& r,
            const QVector<QPair<QString, QVariant>>& fijos)
{
    // Each call opens the table, appends one new row and writes it with Actualiza, so one call
    // stores exactly one record.
    Recordset rs(db, tabla);
    rs.Abre();
    rs.AgregaNuevo();
    for (const ColumnaEsquema& c : rs.tabla().columnas) {
        const QVariant v = ValorColumna(r, c);
        // Null values are skipped, so those columns keep whatever the new row holds.
        if (!v.isNull())
            rs.Pon(c.nombre, v);
    }
    // The fixed pairs are set after the JSON columns, so they override a value the record gives
    // for the same column.
    for (const auto& [columna, valor] : fijos)
        rs.Pon(columna, valor);
    rs.Actualiza();
}

// The settings of the program folder the worksheet reads.
void Prepara(EstadoGlobal& g, const QString& programa)
{
    PonRutas(g, programa);
    g.RutaConfig = CarpetaConfigLectura(Carpetas(programa)); // read only: never created here
    // The texts must load with status Ok before InstalaTextos installs them; the worksheet's
    // labels come from them.
    const ResultadoTextos rt = CargaTextos(g.RutaConfig + kArchivoTextos, g.Textos, g.IdiomaActual);
    if (rt.estado != ResultadoTextos::Ok)
        FallaKemcalc(QStringLiteral("cannot read the language texts %1").arg(g.RutaConfig + kArchivoTextos));
    InstalaTextos(&g.Textos, g.IdiomaActual);
    g.NombreEmpresa = LeeNombreEmpresa(g.RutaConfig);
    // The company name and print options come from the same read-only folder as the texts.
    g.OpcImpresion = LeeOpcionesImpresion(g.RutaConfig + kArchivoImpresion);
    g.NivelAcceso = QStringLiteral("R");
}

// The choices a worksheet's layout offers, as a refusal names them: "its report only (--informe
// reporte)".
QString EleccionesDe(const DisenoImpresion& d)
{
    // Row 0 is a placeholder, so a choice number from 1 to 3 indexes its own row. Each row pairs
    // the words of the message with the --informe name.
    static const char* const nombres[][2] = {
        {"", ""}, {"its report", "reporte"}, {"its chart", "grafica"}, {"its landscape page", "ambos"}};
    QStringList que, opciones;
    // Choices outside 1..3 are skipped. For elecciones {1, 2} the result is "its report or its
    // chart only (--informe reporte or grafica)".
    for (int e : d.elecciones)
        if (e >= 1 && e <= 3) {
            que.append(QLatin1String(nombres[e][0]));
            opciones.append(QLatin1String(nombres[e][1]));
        }
    return QStringLiteral("%1 only (--informe %2)")
        .arg(que.join(QStringLiteral(" or ")), opciones.join(QStringLiteral(" or ")));
}

} // namespace

int EleccionInforme(const QString& nombre)
{
    // Trimming and lower-casing come first, so " Ambos " gives 3; any other text, empty included,
    // gives 0.
    const QString n = nombre.trimmed().toLower();
    return n == u"reporte" ? 1 : n == u"grafica" ? 2 : n == u"ambos" ? 3 : 0;
}

void ImprimeInforme(const RegistroJson& registro, int eleccion, const QString& programa,
                    const QString& salida)
{
    QString destino, noRegular;
    // The destination is checked before any work, so a refused target costs no database or
    // worksheet. destino receives the path that is actually written.
    if (!DestinoArchivoRegular(salida, QStringLiteral("reports"), &destino, &noRegular))
        FallaKemcalc(noRegular);

    const MetodoEstudio* metodo = &MetodoDelRegistro(registro);
    const QString codigo = metodo->codigo;
    if (!HayHoja(metodo))
        FallaKemcalc(QStringLiteral("method %1 has no worksheet to print").arg(Comillas(codigo)));
    const DefinicionHoja def = metodo->definicion();
    // A choice the layout does not offer is refused, and the message lists the choices it does
    // offer.
    if (!def.impresion.Ofrece(eleccion))
        FallaKemcalc(
            QStringLiteral("method %1 prints %2").arg(Comillas(codigo), EleccionesDe(def.impresion)));
    // The worksheet is opened by this number, taken from the definition's key column, so a blank
    // number cannot be printed.
    const QString numero = registro.TextoDe(def.campoClave);
    if (numero.trimmed().isEmpty())
        FallaKemcalc(QStringLiteral("a report needs the study number (%1)").arg(def.campoClave));

    EstadoGlobal& g = Global();
    // Prepara fills the process-wide state that CreaHoja receives below, so it must run before the
    // worksheet is made.
    Prepara(g, programa);

    // This folder holds both the database and the intermediate PDF. It is removed with its
    // contents when temporal goes out of scope at the end of the function.
    QTemporaryDir temporal;
    if (!temporal.isValid())
        FallaKemcalc(QStringLiteral("cannot create a temporary folder: %1").arg(temporal.errorString()));
    const QString conexion = QStringLiteral("kemcalc-informe");
    {
        // The named connection lives only in this block: every QSqlDatabase handle must be gone
        // before removeDatabase at the end, or Qt reports the connection as still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
        db.setDatabaseName(temporal.filePath(QStringLiteral("Kem2018.db")));
        if (!db.open())
            FallaKemcalc(QStringLiteral("cannot create the temporary database"));
        QStringList mensajes;
        try {
            // A fresh database file has no tables, so the missing ones of the schema are created
            // before any record is stored.
            CreaTablas(db, TablasQueFaltan(db));
            QVector<QPair<QString, QVariant>> metodoFijo;
            // When the table has a method column, it is set to the resolved method code,
            // overriding what the record gave.
            if (!def.campoMetodo.isEmpty())
                metodoFijo.append({def.campoMetodo, codigo});
            Guarda(db, def.tabla, registro, metodoFijo);
            const QJsonValue inst = registro.Campos().value(QStringLiteral("INST"));
            if (!inst.isUndefined() && !inst.isNull()) {
                if (!inst.isObject())
                    FallaKemcalc(QStringLiteral("INST must be an object with the columns of the instrument"));
                const RegistroJson r = RegistroJson::DeObjeto(inst.toObject());
                // Its key is the study's instrument unless it says otherwise.
                QVector<QPair<QString, QVariant>> fijos;
                // A blank INSTCLAVE takes the study's instrument column, trimmed, which links the
                // instrument to the study.
                if (r.TextoDe(QStringLiteral("INSTCLAVE")).trimmed().isEmpty())
                    fijos.append({QStringLiteral("INSTCLAVE"), registro.TextoDe(def.campoInstr).trimmed()});
                Guarda(db, QStringLiteral("INST"), r, fijos);
                // The instrument's type: the names of a calibration's checklist and budget.
                const QJsonValue tipo = registro.Campos().value(QStringLiteral("TIPO"));
                // TIPO is read from the record's top level, beside INST, and only when INST is
                // given.
                if (!tipo.isUndefined() && !tipo.isNull()) {
                    if (!tipo.isObject())
                        FallaKemcalc(QStringLiteral("TIPO must be an object with the columns of the type"));
                    const RegistroJson t = RegistroJson::DeObjeto(tipo.toObject());
                    QVector<QPair<QString, QVariant>> clase;
                    // A blank TIPO key defaults to the INSTCLASI of the instrument just stored.
                    if (t.TextoDe(QStringLiteral("TIPO")).trimmed().isEmpty())
                        clase.append(
                            {QStringLiteral("TIPO"), r.TextoDe(QStringLiteral("INSTCLASI")).trimmed()});
                    Guarda(db, QStringLiteral("TIPO"), t, clase);
                }
            }
        } catch (const ErrorDatos& e) {
            FallaKemcalc(QStringLiteral("cannot store the study: %1").arg(e.descripcion()));
        }

        // The worksheet's boxes: the warnings of its computation are passed on (it prints all the
        // same); anything else, the F table's own warnings among them, means it cannot open the study.
        Dialogos::PonRespondedor([&mensajes](const Dialogos::Peticion& p) {
            // Each box is recorded as one simplified line and answered Ok, so no dialog waits for
            // a user; the checks below decide what each text means.
            mensajes.append(p.texto.simplified());
            return QMessageBox::Ok;
        });
        std::unique_ptr<HojaEstudio> hoja =
            CreaHoja(g, db, metodo, {QStringLiteral("Consulta"), numero}, nullptr);
        QString error = hoja ? QString() : QStringLiteral("no worksheet");
        QStringList calculo;
        // Only warnings not marked propio are kept, built by TextoAviso and simplified the same
        // way as the captured boxes so equal texts compare equal.
        if (hoja)
            for (const AvisoCalculo& a : hoja->AvisosMostrados())
                if (!a.propio)
                    calculo << TextoAviso(a, hoja->objectName()).simplified();
        // A box that matches a computation warning is echoed to standard error. The first other
        // box becomes the error, unless a missing worksheet already set one.
        for (const QString& m : std::as_const(mensajes)) {
            if (calculo.contains(m))
                std::fprintf(stderr, "kemcalc: warning: %s\n", m.toUtf8().constData());
            else if (error.isEmpty())
                error = m;
        }
        if (!error.isEmpty())
            FallaKemcalc(
                QStringLiteral("the worksheet cannot open study %1: %2").arg(Comillas(numero), error));
        // Boxes from opening are cleared, so the check after printing sees only those raised while
        // showing, printing or destroying the worksheet.
        mensajes.clear();
        // Showing the worksheet and processing pending events lets it lay out before its pages are
        // rendered.
        hoja->show();
        QApplication::processEvents();

        const QString pdf = temporal.filePath(QStringLiteral("informe.pdf"));
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        // The orientation follows the choice, and the window title becomes the PDF's document
        // name.
        impresora.setPageOrientation(OrientacionDe(eleccion));
        impresora.setDocName(hoja->windowTitle());
        impresora.setCreator(QStringLiteral("Kem2018"));
        impresora.setOutputFileName(pdf);
        const bool impreso = ImprimePaginas(*hoja, eleccion, impresora);
        // The worksheet is destroyed before the responder is removed, so a box raised during its
        // destruction still reaches mensajes and fails the print.
        hoja.reset();
        Dialogos::PonRespondedor({});
        // Printing fails when ImprimePaginas returns false or any box appeared, and the message
        // names the first box.
        if (!impreso || !mensajes.isEmpty())
            FallaKemcalc(QStringLiteral("cannot print study %1%2")
                             .arg(Comillas(numero),
                                  mensajes.isEmpty() ? QString() : QStringLiteral(": ") + mensajes.value(0)));

        // The finished PDF is read back and written through QSaveFile, whose commit replaces the
        // destination in one step. Errors name the path as the user gave it.
        QFile hecho(pdf);
        if (!hecho.open(QIODevice::ReadOnly))
            FallaKemcalc(ErrorAccesoArchivo(pdf, hecho.errorString()));
        QSaveFile f(destino);
        if (!f.open(QIODevice::WriteOnly) || f.write(hecho.readAll()) < 0 || !f.commit())
            FallaKemcalc(ErrorAccesoArchivo(salida, f.errorString()));
        db.close();
    }
    QSqlDatabase::removeDatabase(conexion);
}

} // namespace kem
