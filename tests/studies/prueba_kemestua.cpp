#include <QtTest>

class PruebaKemEstuA : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pendiente() {}
};

QTEST_MAIN(PruebaKemEstuA)
#include "prueba_kemestua.moc"
