#pragma once

#include "TraduceFormula.h"

#include <memory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

namespace kem {

// The rows of a listing, read from the engine a block at a time: only the block in use is held.
class ConsultaListado
{
public:
    // Checks the statement by reading the first block; throws ErrorDatos.
    ConsultaListado(QSqlDatabase db, SentenciaListado sentencia, int bloque = 1000);

    const SentenciaListado& sentencia() const { return s_; }
    // The number of selected records (counted once, when first asked).
    int Cuenta();
    // The row at an index, null when past the end. Values are typed as the schema says
    // (dates as QDate). The pointer is valid until the next call.
    const QVector<QVariant>* Fila(int indice);
    // Reading every row in order (exports, printing, laying out every page): on the local file one
    // statement is kept open and read on, instead of a statement per block. Each Secuencial(true)
    // is ended by a Secuencial(false); the statement closes with the last.
    void Secuencial(bool si);

private:
    void leeBloque(int desde);
    QVector<QVariant> convierte(const QSqlQuery& q) const;

    QSqlDatabase db_;
    SentenciaListado s_;
    int bloque_;
    int desde_ = -1;
    QVector<QVector<QVariant>> filas_;
    int cuenta_ = -1;
    int secuencial_ = 0;
    std::unique_ptr<QSqlQuery> cursor_; // the open statement of sequential reading
    int siguienteCursor_ = 0;           // index of the row the cursor reads next
};

} // namespace kem
