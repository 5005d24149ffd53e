#include <QtTest>

class PruebaKemEstuL : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pendiente() {}
};

QTEST_MAIN(PruebaKemEstuL)
#include "prueba_kemestul.moc"
