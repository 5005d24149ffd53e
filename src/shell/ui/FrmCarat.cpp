/*
 * Shows the splash window: a fixed size, centred, with a 3-second timer started in the
 * constructor, so the countdown runs from construction rather than from the first show. The
 * picture is loaded once, on the first show, and stretched over the window on every resize. When
 * the timer fires, the window closes and emits terminado.
 */
#include "FrmCarat.h"

#include "Ventanas.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace kem {

FrmCarat::FrmCarat(const QString& rutaCaratula, QWidget* padre)
    : QDialog(padre, Qt::SplashScreen | Qt::FramelessWindowHint), rutaCaratula_(rutaCaratula)
{
    setObjectName(QStringLiteral("FrmCarat"));
    // 5580 by 3720 twips is 372 by 248 pixels.
    setFixedSize(TamanoTwips(5580, 3720));
    CentraEnPantalla(this);
    Img1 = new QLabel(this);
    Img1->setScaledContents(true);
    Timer1 = new QTimer(this);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &FrmCarat::Timer1_Timer);
    Timer1->start();
}

void FrmCarat::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // cargada_ stops later show events from loading the file again.
    if (cargada_)
        return;
    cargada_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Img1->setPixmap(QPixmap(rutaCaratula_));
    QApplication::restoreOverrideCursor();
}

void FrmCarat::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The stretched picture overlaps the edges so that it covers the whole window.
    Img1->setGeometry(-Twips(100), -Twips(100), width() + Twips(100), height() + Twips(100));
}

void FrmCarat::Timer1_Timer()
{
    // The timer repeats unless stopped, so without this the window would close and emit terminado
    // every three seconds.
    Timer1->stop();
    close();
    Q_EMIT terminado();
}

} // namespace kem
