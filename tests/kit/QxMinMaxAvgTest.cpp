#include "kit/QxMinMaxAvg.h"

#include <gtest/gtest.h>

TEST(QxMinMaxAvg, StartsOverOnceItHoldsMoreThanItsResetCount) {
    QxMinMaxAvg limited(2);
    QxMinMaxAvg endless(0);
    for (const float sample : {5.0f, 1.0f, 2.0f}) {
        limited.Add(sample);
        endless.Add(sample);
    }
    EXPECT_EQ(limited.ToString(), "[MinMaxAvg: Min=1.0, Max=5.0, Avg=2.7, Last=2.0]");
    EXPECT_EQ(endless.Count(), 3);

    limited.Add(4);
    EXPECT_EQ(limited.ToString(), "[MinMaxAvg: Min=4.0, Max=4.0, Avg=4.0, Last=4.0]");
    endless.Reset();
    EXPECT_EQ(endless.ToString(), "[MinMaxAvg: Min=1.0, Max=5.0, Avg=0.0, Last=2.0]");
}
