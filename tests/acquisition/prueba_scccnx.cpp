#include <QtTest>

class PruebaScccnx : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pendiente() {}
};

QTEST_MAIN(PruebaScccnx)
#include "prueba_scccnx.moc"
