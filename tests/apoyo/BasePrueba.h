#pragma once

// A throwaway database of either engine for one test. PostgreSQL tests use the server named by
// KEM_PRUEBA_PG (host:port, trusted login "postgres"); without it they are skipped, except in CI
// where a missing server is a failure.
#include "BaseDatos.h"
#include "CadenaConexion.h"
#include "VersionEsquema.h"

#include <gtest/gtest.h>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

class BasePrueba
{
public:
    explicit BasePrueba(kem::Motor motor) : motor_(motor) {}
    ~BasePrueba()
    {
        kem::CierraBaseDatos(cadena_);
        if (motor_ == kem::Motor::PostgreSQL && !nombre_.isEmpty())
            ejecutaEnServidor(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre_);
    }

    static QString servidor() { return qEnvironmentVariable("KEM_PRUEBA_PG"); }
    static bool enCI() { return !qEnvironmentVariable("CI").isEmpty(); }

    // Creates an empty database with every table; false (after GTEST_SKIP/FAIL) when impossible.
    bool Crea(bool conTablas = true)
    {
        kem::ParametrosConexion p;
        if (motor_ == kem::Motor::SQLite) {
            p.tipo = kem::kConexionLocal;
            p.rutaBD = dir_.path() + QStringLiteral("/");
            if (conTablas)
                kem::PreparaBaseLocal(p.rutaBD);
        } else {
            if (servidor().isEmpty())
                return false;
            nombre_ = QStringLiteral("kem_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
            if (!ejecutaEnServidor(QStringLiteral("CREATE DATABASE ") + nombre_))
                return false;
            p.tipo = kem::kConexionServidor;
            p.servidor = servidor();
            p.catalogo = nombre_;
            p.usuario = QStringLiteral("postgres");
            p.claveBD = QStringLiteral("Kem2018!");
        }
        cadena_ = kem::ArmaCadenaConexion(p);
        if (conTablas && motor_ == kem::Motor::PostgreSQL) {
            QSqlDatabase db = kem::AbreBaseDatos(cadena_);
            kem::ActualizaEsquema(db);
        }
        return true;
    }

    const QString& cadena() const { return cadena_; }
    QString carpeta() const { return dir_.path() + QStringLiteral("/"); }
    QSqlDatabase db() const { return kem::AbreBaseDatos(cadena_); }

private:
    bool ejecutaEnServidor(const QString& sql)
    {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("kem-admin"));
            const QString s = servidor();
            db.setHostName(s.section(u':', 0, 0));
            db.setPort(s.section(u':', 1, 1).toInt());
            db.setUserName(QStringLiteral("postgres"));
            db.setDatabaseName(QStringLiteral("postgres"));
            if (db.open()) {
                QSqlQuery q(db);
                ok = q.exec(sql);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kem-admin"));
        return ok;
    }

    kem::Motor motor_;
    QTemporaryDir dir_;
    QString nombre_;
    QString cadena_;
};

// Starts a test on one engine: skips PostgreSQL when no server is given outside CI.
#define KEM_BASE_O_SALTA(base)                                                                               \
    do {                                                                                                     \
        if (!(base).Crea()) {                                                                                \
            if (BasePrueba::enCI())                                                                          \
                FAIL() << "no PostgreSQL server for the tests (KEM_PRUEBA_PG)";                              \
            GTEST_SKIP() << "no PostgreSQL server (KEM_PRUEBA_PG)";                                          \
        }                                                                                                    \
    } while (0)

// The same for a Qt Test slot.
#define KEM_BASE_O_SALTA_QT(base)                                                                            \
    do {                                                                                                     \
        if (!(base).Crea()) {                                                                                \
            if (BasePrueba::enCI())                                                                          \
                QFAIL("no PostgreSQL server for the tests (KEM_PRUEBA_PG)");                                 \
            QSKIP("no PostgreSQL server (KEM_PRUEBA_PG)");                                                   \
        }                                                                                                    \
    } while (0)
