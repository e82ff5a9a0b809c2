#pragma once

#include <QString>

#include "core/datetime.h"
#include "db/value.h"

// Small database routines the ERP's windows share. Each runs one statement on a short-lived
// query bound to the alias "Data_Base" and keeps nothing between calls.
namespace norva {

// Legal name of a company in capitals (ASCII letters only); "<Todas>" for a code <= 0, empty
// when the company does not exist.
QString BuscaNomeEmpresa(double codigo);

// Company of the current database session as an integer value (0 when unset).
db::Value BuscaEmpresaAtual();

// The database server's date and time.
core::DateTime BuscaDataHoraServidor();

// `campo` of the row of `tabela` whose `campoChave` equals `valor`, optionally narrowed by
// `condicao`; Null when no row matches. Table, column and condition come from code only;
// the key travels bound.
db::Value BuscaValor(const QString& tabela, const QString& campo, const QString& campoChave,
                     const QString& condicao, const db::Value& valor);

// True where the session may write (false on a read-only standby).
bool SessaoGravavel();

// Value lists of NORVA.CLAUSULA_IN.
void ApagaClausulaIn(int chave);
void InsereClausulaIn(int chave, const db::Value& valor);

// Session parameters the host left in norva.norva_session ("*BDE*" rows), as name=value
// lines each ended by a line break; the rows are deleted once read.
QString LeParametrosSessaoBDE();

}  // namespace norva
