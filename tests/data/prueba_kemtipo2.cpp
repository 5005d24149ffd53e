#include <QtTest>

class PruebaKemtipo2 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pendiente() {}
};

QTEST_MAIN(PruebaKemtipo2)
#include "prueba_kemtipo2.moc"
