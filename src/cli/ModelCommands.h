/*
 * Declares the table and models commands, which need no inverter link.
 */
#pragma once

#include "CliContext.h"

namespace tarvel::cli {

int runTable(CliContext& ctx);
int runModels(CliContext& ctx);

} // namespace tarvel::cli
