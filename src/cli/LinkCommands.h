/*
 * Declares the commands that exchange data with the inverter over the link.
 */
#pragma once

#include "CliContext.h"

namespace tarvel::cli {

int runRead(CliContext& ctx);
int runWrite(CliContext& ctx);
int runIdentify(CliContext& ctx);

} // namespace tarvel::cli
