#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace kem {

// The cover window shown while the program starts; closes itself after three seconds.
class FrmCarat : public QDialog
{
    Q_OBJECT
public:
    FrmCarat(const QString& rutaCaratula, QWidget* padre = nullptr);

    QLabel* Img1;
    QTimer* Timer1;

Q_SIGNALS:
    void terminado(); // the timer fired and the window closed

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Timer1_Timer();
    QString rutaCaratula_;
    bool cargada_ = false;
};

} // namespace kem
