/*
 * Checks that two SingleInstanceLock objects on the same file cannot both hold it, and that
 * release hands the lock over.
 */
#include "app/SingleInstanceLock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvel;

TEST(SingleInstanceLock, SecondHolderIsRefusedUntilTheFirstReleases)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvel.lock");
    SingleInstanceLock first(path);
    ASSERT_TRUE(first.tryLock());
    SingleInstanceLock second(path);
    EXPECT_FALSE(second.tryLock());
    // The second object can lock only after release; before it, tryLock returns false.
    first.release();
    EXPECT_TRUE(second.tryLock());
}
