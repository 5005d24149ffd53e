#pragma once

// A temporary program folder with the settings files a test needs.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class CarpetaPrueba
{
public:
    // With the built language texts and the delivered password files.
    explicit CarpetaPrueba(bool conArchivos = true)
    {
        QDir().mkpath(vdk());
        if (!conArchivos)
            return;
        copia(QStringLiteral(KEM_PRUEBA_VDK_CONSTRUIDO "/ZnLang.VDK"), vdk() + QStringLiteral("ZnLang.VDK"));
        for (const char* f : {"KEMPASS.VDK", "KEMPASSR.VDK", "KEMPASSW.VDK", "ColoresV.VDK"})
            copia(QStringLiteral(KEM_PRUEBA_VDK_ENTREGA "/") + QLatin1String(f), vdk() + QLatin1String(f));
    }

    QString programa() const { return dir_.path() + QStringLiteral("/"); }
    QString vdk() const { return programa() + QStringLiteral("Vdk/"); }

    void escribe(const QString& nombre, const QByteArray& contenido) const
    {
        QFile f(vdk() + nombre);
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
    }
    QByteArray lee(const QString& nombre) const
    {
        QFile f(vdk() + nombre);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    bool existe(const QString& nombre) const { return QFile::exists(vdk() + nombre); }
    void borra(const QString& nombre) const { QFile::remove(vdk() + nombre); }

    // Makes language n current in the copied texts file.
    void idioma(int n) const
    {
        QByteArray t = lee(QStringLiteral("ZnLang.VDK"));
        t[0] = char('0' + n);
        escribe(QStringLiteral("ZnLang.VDK"), t);
    }

private:
    static void copia(const QString& de, const QString& a)
    {
        QFile::remove(a);
        QFile::copy(de, a);
        QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner);
    }
    QTemporaryDir dir_;
};
