#pragma once

#include <QString>

namespace tarvel::test {

// tests/data in the source tree.
QString testDataDir();
// The folder of the built executables; the demo "dat" and "lng" folders sit in it.
QString binDir();

} // namespace tarvel::test
