// Generates the installation data of the run folder:
//   kemdatos textos <ZnLang.tsv> <ZnLang.VDK>   language texts file
//   kemdatos caratula <CARATULA.JPG>            cover picture
//   kemdatos manual <chapters folder> <Kem2018.PDF>   user manual
#include "ArchivoAnsi.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRadialGradient>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QtMath>
#include <QUrl>

namespace {

int falla(const QString& texto)
{
    std::fprintf(stderr, "kemdatos: %s\n", qPrintable(texto));
    return 1;
}

// section -> entry -> {Spanish, English}
using Entradas = QMap<int, QMap<int, QStringList>>;

int textos(const QString& origen, const QString& destino)
{
    QFile f(origen);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return falla(origen + QStringLiteral(": ") + f.errorString());
    Entradas secciones;
    int maxSeccion = 0, maxEntrada = 0, numLinea = 0;
    while (!f.atEnd()) {
        ++numLinea;
        QString linea = QString::fromUtf8(f.readLine());
        if (linea.endsWith(u'\n'))
            linea.chop(1);
        if (linea.isEmpty() || linea.startsWith(u'#'))
            continue;
        const QStringList c = linea.split(u'\t');
        bool okS = false, okE = false;
        int s = c.value(0).toInt(&okS), e = c.value(1).toInt(&okE);
        if (c.size() < 4 || !okS || !okE || s < 0 || e < 0)
            return falla(
                QStringLiteral("%1:%2: section, entry, Spanish, English expected").arg(origen).arg(numLinea));
        if (secciones.value(s).contains(e))
            return falla(
                QStringLiteral("%1:%2: repeated entry %3, %4").arg(origen).arg(numLinea).arg(s).arg(e));
        for (int k = 2; k <= 3; ++k) {
            bool perdida = false;
            kem::CodificaAnsi(c[k], &perdida);
            if (perdida)
                return falla(QStringLiteral("%1:%2: text outside Windows-1252").arg(origen).arg(numLinea));
        }
        secciones[s][e] = {c[2], c[3]};
        maxSeccion = qMax(maxSeccion, s);
        maxEntrada = qMax(maxEntrada, e);
    }

    const QStringList etiquetas{QStringLiteral("es"), QStringLiteral("en")};
    QStringList salida{QStringLiteral("1, %1, %2, %3").arg(maxSeccion).arg(maxEntrada).arg(etiquetas.size())};
    for (int s = 0; s <= maxSeccion; ++s) {
        salida.append(QString::number(s));
        const QMap<int, QStringList> entradas = secciones.value(s);
        const int ultima = entradas.isEmpty() ? -1 : entradas.lastKey();
        for (int e = 0; e <= ultima; ++e)
            for (int k = 0; k < etiquetas.size(); ++k)
                salida.append(etiquetas[k] + QStringLiteral("%1").arg(e, 3, 10, QLatin1Char('0')) +
                              entradas.value(e).value(k));
        salida.append(QStringLiteral("END"));
    }
    kem::ResultadoArchivo r = kem::GuardaArchivoAnsi(destino, salida);
    return r.ok ? 0 : falla(destino + QStringLiteral(": ") + r.error);
}

// A dial gauge with its needle, the product's emblem.
void dibujaReloj(QPainter& p, QPointF centro, qreal radio)
{
    QRadialGradient cara(centro, radio);
    cara.setColorAt(0, QColor(250, 251, 253));
    cara.setColorAt(0.85, QColor(226, 232, 240));
    cara.setColorAt(1, QColor(160, 172, 190));
    p.setPen(QPen(QColor(40, 48, 60), radio * 0.06));
    p.setBrush(cara);
    p.drawEllipse(centro, radio, radio);
    for (int i = 0; i < 100; ++i) {
        qreal a = qDegreesToRadians(i * 3.6 - 90);
        qreal largo = i % 10 == 0 ? 0.16 : (i % 5 == 0 ? 0.11 : 0.06);
        QPointF u(qCos(a), qSin(a));
        p.setPen(QPen(QColor(30, 36, 46), i % 10 == 0 ? radio * 0.018 : radio * 0.008));
        p.drawLine(centro + u * radio * 0.9, centro + u * radio * (0.9 - largo));
    }
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(int(radio * 0.1));
    p.setFont(f);
    for (int i = 0; i < 10; ++i) {
        qreal a = qDegreesToRadians(i * 36.0 - 90);
        QPointF q = centro + QPointF(qCos(a), qSin(a)) * radio * 0.62;
        p.drawText(QRectF(q.x() - radio * 0.15, q.y() - radio * 0.08, radio * 0.3, radio * 0.16),
                   Qt::AlignCenter, QString::number(i * 10));
    }
    qreal a = qDegreesToRadians(38.0 - 90);
    QPointF u(qCos(a), qSin(a)), n(-u.y(), u.x());
    QPainterPath aguja;
    aguja.moveTo(centro + u * radio * 0.82);
    aguja.lineTo(centro + n * radio * 0.035 - u * radio * 0.15);
    aguja.lineTo(centro - n * radio * 0.035 - u * radio * 0.15);
    aguja.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawPath(aguja);
    p.setBrush(QColor(40, 48, 60));
    p.drawEllipse(centro, radio * 0.06, radio * 0.06);
}

int caratula(const QString& destino)
{
    const int ancho = 1200, alto = 800;
    QImage img(ancho, alto, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, ancho, alto);
    fondo.setColorAt(0, QColor(12, 38, 74));
    fondo.setColorAt(1, QColor(28, 92, 140));
    p.fillRect(img.rect(), fondo);

    // A faint distribution curve with its control limits across the background.
    p.setPen(QPen(QColor(255, 255, 255, 40), 3));
    QPainterPath campana;
    for (int x = 0; x <= ancho; x += 4) {
        qreal z = (x - 780.0) / 150.0;
        qreal y = 700 - 420 * qExp(-z * z / 2);
        x == 0 ? campana.moveTo(x, y) : campana.lineTo(x, y);
    }
    p.drawPath(campana);
    p.setPen(QPen(QColor(255, 255, 255, 50), 2, Qt::DashLine));
    for (int x : {330, 780, 1230 - 1})
        p.drawLine(x, 240, x, 720);

    dibujaReloj(p, QPointF(300, 400), 210);

    p.setPen(Qt::white);
    QFont titulo(QStringLiteral("Liberation Sans"));
    titulo.setBold(true);
    titulo.setPixelSize(120);
    p.setFont(titulo);
    p.drawText(QRectF(560, 170, 620, 150), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kem2018"));
    QFont sub(QStringLiteral("Liberation Sans"));
    sub.setPixelSize(36);
    p.setFont(sub);
    p.drawText(QRectF(566, 320, 620, 50), Qt::AlignLeft, QStringLiteral("Análisis de Sistemas de Medición"));
    sub.setPixelSize(28);
    p.setFont(sub);
    p.setPen(QColor(200, 220, 240));
    p.drawText(QRectF(566, 372, 620, 40), Qt::AlignLeft, QStringLiteral("Measurement System Analysis"));
    p.setPen(QPen(QColor(255, 255, 255, 160), 2));
    p.drawLine(566, 430, 1140, 430);
    sub.setPixelSize(24);
    p.setFont(sub);
    p.setPen(QColor(220, 230, 245));
    p.drawText(QRectF(566, 445, 620, 120), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("R&R · Atributos · Bias · Estabilidad · Calibración"));
    p.end();
    return img.save(destino, "JPG", 92) ? 0 : falla(destino + QStringLiteral(": cannot write"));
}

int manual(const QString& origen, const QString& destino)
{
    // The chapters of the folder, in the order of their names.
    QDir carpeta(origen);
    const QStringList capitulos = carpeta.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    if (capitulos.isEmpty())
        return falla(origen + QStringLiteral(": no chapters"));
    QByteArray texto;
    for (const QString& nombre : capitulos) {
        QFile f(carpeta.filePath(nombre));
        if (!f.open(QIODevice::ReadOnly))
            return falla(f.fileName() + QStringLiteral(": ") + f.errorString());
        texto += f.readAll() + "\n\n";
    }
    // Pictures are named relative to the folder above the chapters.
    const QString base = QFileInfo(carpeta.absolutePath()).absolutePath() + QStringLiteral("/");
    QTextDocument doc;
    doc.setMetaInformation(QTextDocument::DocumentUrl, QUrl::fromLocalFile(base).toString());
    QFont letra(QStringLiteral("Carlito"));
    letra.setPointSizeF(10.5);
    doc.setDefaultFont(letra);
    doc.setMarkdown(QString::fromUtf8(texto));

    QPdfWriter pdf(destino);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Kem2018 — Manual del Usuario"));
    pdf.setCreator(QStringLiteral("Kem2018"));

    // Tables with some air in their cells.
    for (QTextFrame* marco : doc.rootFrame()->childFrames())
        if (auto* tabla = qobject_cast<QTextTable*>(marco)) {
            QTextTableFormat tf = tabla->format();
            tf.setCellPadding(3);
            tf.setCellSpacing(0);
            tf.setBorder(1);
            tf.setBorderBrush(QColor(150, 150, 150));
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setBorderCollapse(true);
            tabla->setFormat(tf);
        }

    // Pictures at their natural size, but never wider than the text; code in a smaller font.
    const qreal anchoTexto = pdf.pageLayout().paintRectPoints().width() * 0.95;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment frag = it.fragment();
            if (frag.charFormat().fontFixedPitch() || frag.charFormat().font().fixedPitch()) {
                QTextCharFormat cf;
                cf.setFontPointSize(9);
                QTextCursor c(&doc);
                c.setPosition(frag.position());
                c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
                c.mergeCharFormat(cf);
                continue;
            }
            QTextImageFormat fmt = frag.charFormat().toImageFormat();
            if (!fmt.isValid())
                continue;
            QImage img = doc.resource(QTextDocument::ImageResource, QUrl(fmt.name())).value<QImage>();
            if (img.isNull())
                img.load(base + fmt.name());
            if (img.isNull())
                return falla(origen + QStringLiteral(": picture not found: ") + fmt.name());
            qreal ancho = qMin<qreal>(img.width() * 0.75, anchoTexto);
            fmt.setWidth(ancho);
            fmt.setHeight(ancho * img.height() / img.width());
            QTextCursor c(&doc);
            c.setPosition(frag.position());
            c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(fmt);
        }
    }
    doc.print(&pdf);
    return QFileInfo(destino).size() > 0 ? 0 : falla(destino + QStringLiteral(": cannot write"));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 4 && a[1] == QLatin1String("textos"))
        return textos(a[2], a[3]);
    if (a.size() == 3 && a[1] == QLatin1String("caratula"))
        return caratula(a[2]);
    if (a.size() == 4 && a[1] == QLatin1String("manual"))
        return manual(a[2], a[3]);
    return falla(QStringLiteral("usage: kemdatos textos|caratula|manual ..."));
}
