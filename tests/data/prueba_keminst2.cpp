#include <QtTest>

class PruebaKeminst2 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pendiente() {}
};

QTEST_MAIN(PruebaKeminst2)
#include "prueba_keminst2.moc"
