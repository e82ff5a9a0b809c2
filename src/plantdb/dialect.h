#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "norva/host_api.h"

namespace norva::plantdb {

// Statements whose text differs by engine: package calls, PL/SQL blocks, `dual`, SYSDATE.
// The Oracle form is the ERP's own text; the others are equivalents over the plant database.
enum class Stmt {
    SetRole,              // bound :senha (role password)
    SetNlsParameters,     // no parameters
    SetEmpresa,           // bound :empresa (float)
    GetEmpresa,           // one row, column EMPRESA
    ServerDateTime,       // one row, column "Data" (date and time)
    MensagemErro,         // bound :1 (raw message); one row, column MENSAGEM
    GravaInconsistencia,  // records the pending accounting inconsistencies
    ZeraInconsistencia,   // resets them and empties the inconsistency table
    CurrentUser,          // expression usable in a select list: the session's user name
    DeleteClausulaIn,     // bound :Chave
    SelectSessionParams,  // rows of norva.norva_session named "*BDE*...", by n_value
    DeleteSessionParams,  // deletes those rows
    LotesSobra,           // query of the production leftover lots: column id_lote_entrada
    EmOrdens,             // condition on a column: among the bound array :ordens (ordensSql)
    InsereOrdens,         // writes the bound array :ordens under key :chave of the value lists
    SessaoGravavel,       // one row, column GRAVAVEL: 1 where the session may write
    SetUsuario,           // bound :nome: the user the session's printouts name
};

enum class Engine { Oracle, Sqlite, Postgres };

Engine engineOf(NorvaDriverKind kind);
QString dialectSql(Stmt stmt, Engine engine);

// The bound value of the array EmOrdens tests against: the production orders of a run.
QString ordensSql(const std::vector<std::int64_t>& ordens, Engine engine);

// A temporary table of the session under `name`, qualified so that no plant table of that
// name can be meant.
QString tempTable(const QString& name, Engine engine);
// The statement that gives the planner the size of a table just filled; empty where the
// engine needs none.
QString analyzeSql(const QString& table, Engine engine);

}  // namespace norva::plantdb
