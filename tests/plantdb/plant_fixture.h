/*
 * Helpers for plant database tests that talk to a raw sqlite3 connection. rows() prepares, binds
 * and steps one statement, turns each result row into a QVariantList and throws core::Error
 * carrying the engine's message. scalar() and errorOf() are thin layers over rows(): one keeps
 * only the first cell, the other catches the error and returns its text. errorWordingRows() fills
 * a Qt data table pairing failing statements with the wording the user should see.
 */
#pragma once

#include <sqlite3.h>

#include <QList>
#include <QTest>
#include <QVariant>
#include <QVariantMap>

#include "core/error.h"

namespace plant_fixture {

// Runs one statement on a raw connection, binding `binds` by parameter name (":empresa"),
// and returns its rows. Raises core::Error with the engine's message.
inline QList<QVariantList> rows(sqlite3* db, const QString& sql, const QVariantMap& binds = {}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw norva::core::Error(QString::fromUtf8(sqlite3_errmsg(db)));
    for (auto it = binds.begin(); it != binds.end(); ++it) {
        // An index of 0 means the statement has no parameter of that name, so extra map entries
        // are skipped silently; the key must carry its prefix exactly as written in the SQL, e.g.
        // ":p".
        const int index = sqlite3_bind_parameter_index(st, it.key().toUtf8().constData());
        if (index == 0)
            continue;
        const QVariant& v = it.value();
        // Invalid or null values bind as SQL NULL, Double as real, Int and LongLong as 64-bit
        // integers, and every other type as its text form; SQLITE_TRANSIENT makes SQLite copy the
        // text because the UTF-8 buffer is a temporary.
        if (!v.isValid() || v.isNull())
            sqlite3_bind_null(st, index);
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(st, index, v.toDouble());
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(st, index, v.toLongLong());
        else
            sqlite3_bind_text(st, index, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    QList<QVariantList> result;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            // Each cell keeps its storage class: integers come back as qlonglong, reals as double
            // and NULL as an invalid QVariant, while text and blobs both fall to the default and
            // are read as UTF-8 text.
            switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    row << QVariant(qlonglong(sqlite3_column_int64(st, i)));
                    break;
                case SQLITE_FLOAT:
                    row << QVariant(sqlite3_column_double(st, i));
                    break;
                case SQLITE_NULL:
                    row << QVariant();
                    break;
                default:
                    row << QVariant(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
            }
        }
        result << row;
    }
    // The message is read before finalizing, so it still describes the step that stopped the loop
    // and not whatever state finalize leaves behind.
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw norva::core::Error(message);
    return result;
}

inline QVariant scalar(sqlite3* db, const QString& sql, const QVariantMap& binds = {}) {
    const QList<QVariantList> result = rows(db, sql, binds);
    // Yields a null QVariant when the statement returns no rows, so a missing result compares
    // unequal to any value; e.g. count(*) comes back as a qlonglong.
    return result.isEmpty() || result.first().isEmpty() ? QVariant() : result.first().first();
}

// The message of the error `sql` raises; empty when it runs.
inline QString errorOf(sqlite3* db, const QString& sql, const QVariantMap& binds = {}) {
    try {
        rows(db, sql, binds);
    } catch (const norva::core::Error& e) {
        return e.message();
    }
    return QString();
}

// The engine errors the plant words for the user, on either engine: a statement whose error
// is the raw message ("failing") and the wording it gets ("expected").
inline void errorWordingRows() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("expected");
    // Both rows carry code 77 in a single statement, so the second row collides with the first.
    QTest::newRow("unique") << "INSERT INTO norva_fis.empresa (codigo_empresa) VALUES (77), "
                               "(77)"
                            << "Registro duplicado: já existe um registro com esta chave.";
    QTest::newRow("not null") << "INSERT INTO norva.mensagem_erro (prioridade, padrao, "
                                 "mensagem) VALUES (NULL, 'x', 'y')"
                              << "Um campo obrigatório não foi preenchido.";
    QTest::newRow("no such table") << "SELECT * FROM norva.nao_existe"
                                   << "Tabela ou visão inexistente no banco de dados.";
    QTest::newRow("no such column") << "SELECT coluna_nenhuma FROM dual"
                                    << "Coluna inexistente no banco de dados.";
    QTest::newRow("syntax") << "SELEC 1"
                            << "Erro de sintaxe no comando enviado ao banco de dados.";
}

}  // namespace plant_fixture
