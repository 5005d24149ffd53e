#include <QtTest>

class PruebaKemColor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pendiente() {}
};

QTEST_MAIN(PruebaKemColor)
#include "prueba_kemcolor.moc"
