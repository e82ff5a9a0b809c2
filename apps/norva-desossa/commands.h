// The tool's commands, one file each; each declares its arguments and options for the parser,
// the help and the completion (options.h).
#pragma once

#include "options.h"

namespace norva::desossa {

const Command& makeDemoCommand();
const Command& infoCommand();
const Command& copyCommand();
const Command& queryCommand();
const Command& renderCommand();
const Command& trendCommand();
const Command& traceCommand();

// Connects to the plant of --db with the session company set, and the footer's user (when
// given), as the host leaves them.
void openSession(db::Database& database, const QCommandLineParser& parser, double empresa,
                 const QString& user);
// A line the company does not run would print every line under "<Todas>": refused.
void checkLine(const deboning_yield::Filtros& f);

}  // namespace norva::desossa
