#pragma once

#include <QString>

// The statements' own values as the report, the trend and the rows behind a line print them:
// the values stay the data (Portuguese, as the statements give them, for keys, CSV and
// comparisons); only the printed text follows the session's language.
namespace norva::deboning_yield {

// An operation ("Produção", "Reprocesso", "Reclassificacao"), a type ("PRODUTO",
// "SUB-PRODUTO", "MATÉRIA-PRIMA") or the slaughter line without a name ("Não Identificada")
// in the active language; any other value as it is.
QString valorImpresso(const QString& valor);

// An operation code of the raw material ('P', 'R', any other a reclassification) in words,
// as the report names the operation.
QString nomeOperacao(const QString& codigo);

// The source of a row behind a line (LOTE_PRODUZIDO, PESAGEM_PRODUTO, ...) in words; an
// unknown one as it is.
QString nomeOrigem(const QString& origem);

}  // namespace norva::deboning_yield
