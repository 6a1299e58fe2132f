/*
 * Declares the entry points of the file commands; each returns an exit status.
 */
#pragma once

#include "CliContext.h"

namespace tarvel::cli {

int runImport(CliContext& ctx);
int runExport(CliContext& ctx);
int runCompare(CliContext& ctx);
int runCsv(CliContext& ctx);
int runReport(CliContext& ctx);

} // namespace tarvel::cli
