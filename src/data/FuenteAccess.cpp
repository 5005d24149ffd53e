/*
 * Reads MDB database files through the mdbtools library as an import source. FuenteMdb checks the
 * file's first page, opens the file with mdbtools and reads its table catalog. Its AbreTabla finds
 * a table by name and hands the table definition to a LectorAccess, which owns it. LectorAccess
 * binds one buffer per column, turns each fetched row's text into a QVariant, and throws
 * ErrorDatos when rows or memo text are missing. A reader reaches the library handle through its
 * table entry, so it should be used only while its FuenteMdb is still open.
 */
#include "FuenteAccess.h"

#include "Textos.h"

#include <mdbtools.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace kem {

namespace {

// Set on every handle; it must match the Qt format that Valor parses MDB_DATETIME text with, or
// every date comes back as plain text.
constexpr char kFormatoFecha[] = "%Y-%m-%d %H:%M:%S";

// Text 'entrada' of section 0 in the user's language; the Spanish literal is used when that text
// is empty.
QString mensaje(int entrada, const char* espanol)
{
    QString t = Texto(0, entrada);
    return t.isEmpty() ? QString::fromUtf8(espanol) : t;
}

// Only the file name, not the path, is put before the cause; the not-found error in
// compruebaCabecera keeps the full path.
ErrorDatos errorArchivo(const QString& archivo, const QString& causa)
{
    return ErrorDatos(kErrFormatoNoReconocido, QFileInfo(archivo).fileName() + QStringLiteral(": ") + causa);
}

// The file's first page says what it is and how long its pages are.
void compruebaCabecera(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorDatos(kErrArchivoNoEncontrado, archivo + QStringLiteral(": ") + f.errorString());
    // A file shorter than 0x20 bytes fails the size test below and is reported as not being such a
    // database.
    const QByteArray cabecera = f.read(0x20);
    // Four fixed bytes, then a 15-character engine name starting at offset 4.
    const bool jet = cabecera.size() == 0x20 && cabecera.startsWith(QByteArray("\x00\x01\x00\x00", 4)) &&
                     (cabecera.mid(4, 15) == "Standard Jet DB" || cabecera.mid(4, 15) == "Standard ACE DB");
    if (!jet)
        throw errorArchivo(archivo, mensaje(150, "no es una base de datos de Access"));
    // The byte at 0x14 picks the page size. For example, a 3000-byte file with 2048-byte pages is
    // under 2 × 2048 = 4096 and is rejected.
    const qint64 pagina = cabecera.at(0x14) == 0 ? 2048 : 4096;
    if (f.size() < 2 * pagina)
        throw errorArchivo(archivo, mensaje(151, "el archivo está incompleto o dañado"));
}

class LectorAccess : public LectorTabla
{
public:
    // Takes ownership of 'tabla'. It is freed here before the throw, because the destructor does
    // not run when the constructor throws.
    LectorAccess(MdbTableDef* tabla, const QString& nombre) : tabla_(tabla), nombre_(nombre)
    {
        if (!mdb_read_columns(tabla_)) {
            mdb_free_tabledef(tabla_);
            throw ErrorDatos(kErrFormatoNoReconocido,
                             nombre_ + QStringLiteral(": ") + mensaje(153, "no se puede leer la tabla"));
        }
        // Every buffer gets the handle's bind size plus one zeroed byte at the end.
        const size_t tamano = tabla_->entry->mdb->bind_size;
        buffers_.resize(tabla_->num_cols);
        largos_.resize(tabla_->num_cols);
        for (unsigned i = 0; i < tabla_->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tabla_->columns, i));
            columnas_.append(QString::fromUtf8(col->name));
            tipos_.push_back(col->col_type);
            buffers_[i].assign(tamano + 1, 0);
            // Bound column numbers start at 1, so column i binds as i + 1.
            mdb_bind_column(tabla_, int(i) + 1, buffers_[i].data(), &largos_[i]);
        }
        // Rewinds to the first row, so the first Siguiente returns the table's first row.
        mdb_rewind_table(tabla_);
    }
    ~LectorAccess() override { mdb_free_tabledef(tabla_); }

    QStringList Columnas() const override { return columnas_; }
    // libmdb stops quietly at a page it cannot read: fewer rows than the table says is a damaged file.
    bool Siguiente() override
    {
        if (mdb_fetch_row(tabla_)) {
            ++leidas_;
            compruebaMemos();
            return true;
        }
        // The end is only accepted once the number of rows fetched reaches the count in the table
        // definition.
        if (leidas_ < tabla_->num_rows)
            throw ErrorDatos(kErrFormatoNoReconocido,
                             nombre_ + QStringLiteral(": ") +
                                 mensaje(151, "el archivo está incompleto o dañado"));
        return false;
    }

    QVariant Valor(int i) const override
    {
        const int largo = largos_[i];
        // A length of zero or less means the column has no value in this row.
        if (largo <= 0)
            return {};
        const QString t = QString::fromUtf8(buffers_[i].data(), largo);
        switch (tipos_[i]) {
        case MDB_TEXT:
        case MDB_MEMO:
            return t;
        case MDB_BOOL:
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
        case MDB_COMPLEX:
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_NUMERIC: {
            bool ok = false;
            double v = t.toDouble(&ok);
            // For example, "3,5" fails the first parse and then reads as 3.5; text that fails both
            // parses is returned unchanged.
            if (!ok) // written in the decimal comma of the locale
                v = QString(t).replace(u',', u'.').toDouble(&ok);
            return ok ? QVariant(v) : QVariant(t);
        }
        case MDB_DATETIME: {
            // The pattern matches kFormatoFecha; text that does not parse stays a string.
            const QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return d.isValid() ? QVariant(d) : QVariant(t);
        }
        default:
            return {}; // OLE objects and other binary data are not copied
        }
    }

private:
    // A memo whose stored length is not zero but whose text could not be read lies on a page the
    // file does not have.
    void compruebaMemos() const
    {
        MdbHandle* mdb = tabla_->entry->mdb;
        for (unsigned i = 0; i < tabla_->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tabla_->columns, i));
            // Only a memo that came back empty, and whose stored value is at least the memo header
            // long, is examined.
            if (col->col_type != MDB_MEMO || largos_[i] > 0 || col->cur_value_len < MDB_MEMO_OVERHEAD)
                continue;
            const unsigned char* p = mdb->pg_buf + col->cur_value_start;
            // The first four bytes of the stored value are read as a little-endian 32-bit length,
            // keeping its low 30 bits.
            const quint32 largo = (p[0] | p[1] << 8 | p[2] << 16 | quint32(p[3]) << 24) & 0x3fffffff;
            if (largo > 0)
                throw ErrorDatos(kErrFormatoNoReconocido,
                                 nombre_ + QStringLiteral(": ") +
                                     mensaje(151, "el archivo está incompleto o dañado"));
        }
    }

    MdbTableDef* tabla_;
    QString nombre_;
    QStringList columnas_;
    std::vector<int> tipos_;
    std::vector<std::vector<char>> buffers_;
    std::vector<int> largos_;
    // Rows fetched so far; Siguiente compares it with the table's row count.
    unsigned leidas_ = 0;
};

class FuenteMdb : public FuenteImportacion
{
public:
    explicit FuenteMdb(const QString& archivo) : archivo_(archivo)
    {
        compruebaCabecera(archivo);
        // The name is encoded for the local file system before it goes to the C library.
        mdb_ = mdb_open(QFile::encodeName(archivo).constData(), MDB_NOFLAGS);
        if (!mdb_)
            throw errorArchivo(archivo, mensaje(150, "no es una base de datos de Access"));
        // Booleans are written as numbers, so Valor's numeric parse also covers MDB_BOOL columns.
        mdb_set_date_fmt(mdb_, kFormatoFecha);
        mdb_set_boolean_fmt_numbers(mdb_);
        if (!mdb_read_catalog(mdb_, MDB_TABLE)) {
            // The handle is closed here because the destructor does not run when the constructor
            // throws.
            mdb_close(mdb_);
            throw errorArchivo(archivo, mensaje(152, "no se puede leer su lista de tablas"));
        }
    }
    ~FuenteMdb() override { mdb_close(mdb_); }

    QString Nombre() const override { return QFileInfo(archivo_).fileName(); }

    std::unique_ptr<LectorTabla> AbreTabla(const QString& tabla) override
    {
        // The first catalog table whose name matches without regard to case is opened; nullptr is
        // returned when none matches.
        for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (e->object_type != MDB_TABLE ||
                QString::fromUtf8(e->object_name).compare(tabla, Qt::CaseInsensitive) != 0)
                continue;
            MdbTableDef* t = mdb_read_table(e);
            if (!t)
                throw errorArchivo(archivo_,
                                   tabla + QStringLiteral(": ") + mensaje(153, "no se puede leer la tabla"));
            // The reader's name "file, table" goes before the errors it throws.
            return std::make_unique<LectorAccess>(t, Nombre() + QStringLiteral(", ") + tabla);
        }
        return nullptr;
    }

private:
    QString archivo_;
    MdbHandle* mdb_ = nullptr;
};

} // namespace

std::unique_ptr<FuenteImportacion> AbreFuenteAccess(const QString& archivo)
{
    return std::make_unique<FuenteMdb>(archivo);
}

} // namespace kem
