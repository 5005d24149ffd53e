#include <QtTest>

class PruebaKemEstuC : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pendiente() {}
};

QTEST_MAIN(PruebaKemEstuC)
#include "prueba_kemestuc.moc"
