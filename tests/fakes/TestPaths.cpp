/*
 * Returns the test data folder and the executables folder from environment variables, falling back
 * to build-time defaults.
 */
#include "TestPaths.h"

namespace tarvel::test {

QString testDataDir()
{
    return qEnvironmentVariable("TARVEL_TEST_DATA", QStringLiteral(TARVEL_TEST_DATA_DEFAULT));
}

QString binDir()
{
    return qEnvironmentVariable("TARVEL_BIN_DIR", QStringLiteral(TARVEL_BIN_DIR_DEFAULT));
}

} // namespace tarvel::test
