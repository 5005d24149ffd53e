/*
 * A dialog that edits the map from numbered slots, 1 to kPuertosMapa, to serial device paths, kept
 * in a file in the configuration folder. The constructor loads the saved map into one editable box
 * per slot and keeps each loaded text in cargada_. It then fills the list of detected ports. A
 * double click on a detected port copies its location into the slot the user last typed in or
 * picked, which ultimaFila_ tracks. Accepting checks changed paths, asks before keeping missing
 * ones, and closes only after the save succeeds.
 */
#include "FrmPuertos.h"

#include "CapturaSerie.h"
#include "Dialogos.h"
#include "EstadoGlobal.h"
#include "Textos.h"
#include "Ventanas.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kem {

FrmPuertos::FrmPuertos(EstadoGlobal& estado, QWidget* padre) : QDialog(padre), estado_(estado)
{
    setObjectName(QStringLiteral("FrmPuertos"));
    setWindowTitle(Texto(71, 0));

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(Texto(71, 1), this), 0, 0);
    rejilla->addWidget(new QLabel(Texto(71, 2), this), 0, 1);
    const QMap<int, QString> rutas = LeeMapaPuertos(estado_.RutaConfig + QLatin1String(kArchivoPuertos));
    for (int n = 1; n <= kPuertosMapa; ++n) {
        auto* numero = new QLabel(QString::number(n), this);
        numero->setAlignment(Qt::AlignCenter);
        cboRuta[n] = new QComboBox(this);
        cboRuta[n]->setObjectName(QStringLiteral("cboRuta%1").arg(n));
        cboRuta[n]->setEditable(true);
        cboRuta[n]->setInsertPolicy(QComboBox::NoInsert);
        // A slot that is absent from the file loads as an empty text. That empty text is also the
        // baseline the accept check compares against.
        cargada_[n] = rutas.value(n);
        cboRuta[n]->setEditText(cargada_[n]);
        // textEdited fires only on typing and not on setEditText. Because of this, filling the
        // boxes in code never moves ultimaFila_.
        connect(cboRuta[n]->lineEdit(), &QLineEdit::textEdited, this, [this, n] { ultimaFila_ = n; });
        connect(cboRuta[n], &QComboBox::activated, this, [this, n] { ultimaFila_ = n; });
        rejilla->addWidget(numero, n, 0);
        rejilla->addWidget(cboRuta[n], n, 1);
    }
    rejilla->setColumnStretch(1, 1);

    lblDetectados = new QLabel(Texto(71, 3), this);
    lstPuertos = new QTreeWidget(this);
    lstPuertos->setObjectName(QStringLiteral("lstPuertos"));
    lstPuertos->setRootIsDecorated(false);
    lstPuertos->setHeaderLabels({Texto(71, 2), Texto(71, 4)});
    lstPuertos->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(lstPuertos, &QTreeWidget::itemDoubleClicked, this, &FrmPuertos::usaDetectado);

    cmdActualizar = new QPushButton(Texto(71, 6), this);
    cmdActualizar->setObjectName(QStringLiteral("cmdActualizar"));
    cmdAceptar = new QPushButton(Texto(2, 5), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(Texto(2, 6), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    connect(cmdActualizar, &QPushButton::clicked, this, &FrmPuertos::cmdActualizar_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &FrmPuertos::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* capa = new QVBoxLayout(this);
    capa->addLayout(rejilla);
    capa->addWidget(lblDetectados);
    capa->addWidget(lstPuertos, 1);
    capa->addLayout(FilaBotones({cmdActualizar, cmdAceptar, cmdCancelar}));

    // Runs before the dialog is shown, so the boxes get their choices. Each box keeps the path
    // just loaded into it.
    cmdActualizar_Click();
    FijaTamano(this, 7200, 5400);
}

void FrmPuertos::cmdActualizar_Click()
{
    lstPuertos->clear();
    QStringList detectados;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QStringList partes{info.description(), info.manufacturer(), info.serialNumber()};
        // Drops the missing parts so the join leaves no empty pieces. A port with only a
        // description shows just that description.
        partes.removeAll(QString());
        new QTreeWidgetItem(lstPuertos, {info.systemLocation(), partes.join(QStringLiteral(", "))});
        detectados.append(info.systemLocation());
    }
    // Only the box choices are sorted. The tree keeps the order the system reported.
    detectados.sort();
    for (int n = 1; n <= kPuertosMapa; ++n) {
        // The boxes offer what the system reports; what was typed stays.
        const QString actual = cboRuta[n]->currentText();
        cboRuta[n]->clear();
        cboRuta[n]->addItems(detectados);
        cboRuta[n]->setEditText(actual);
    }
}

void FrmPuertos::usaDetectado()
{
    // Does nothing when no detected port is selected.
    if (QTreeWidgetItem* i = lstPuertos->currentItem())
        cboRuta[ultimaFila_]->setEditText(i->text(0));
}

void FrmPuertos::cmdAceptar_Click()
{
    QMap<int, QString> rutas;
    QStringList faltan;
    for (int n = 1; n <= kPuertosMapa; ++n) {
        // Every slot goes into the map, including empty ones, so clearing a box saves that slot as
        // empty.
        const QString ruta = cboRuta[n]->currentText().trimmed();
        rutas[n] = ruta;
        // Only rows the user changed are checked; the others stay as the window found them.
        if (!ruta.isEmpty() && ruta != cargada_[n].trimmed() && !QFileInfo::exists(ruta))
            faltan.append(QString::number(n) + QStringLiteral(": ") + ruta);
    }
    // A device that is not there now (an adapter not plugged in) may still be kept.
    if (!faltan.isEmpty() &&
        Dialogos::Muestra(this, Texto(71, 5) + u'\n' + faltan.join(u'\n'), Icono::Aviso,
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    const QString archivo = estado_.RutaConfig + QLatin1String(kArchivoPuertos);
    QString error;
    // On failure the dialog stays open and shows the file path with the error text.
    if (!GuardaMapaPuertos(archivo, rutas, &error)) {
        Dialogos::Error(this, QStringLiteral("FrmPuertos"), QStringLiteral("cmdAceptar"), 75,
                        archivo + QStringLiteral(": ") + error);
        return;
    }
    // Reached only after the map has been written.
    accept();
}

} // namespace kem
