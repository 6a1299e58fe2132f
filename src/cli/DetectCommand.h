/*
 * Declares the detect command's entry point, which returns an ExitCode value.
 */
#pragma once

#include "CliContext.h"

namespace tarvel::cli {

int runDetect(CliContext& ctx);

} // namespace tarvel::cli
