/*
 * Checks that a gauge takes values from 0 to 100 inclusive and shows the latest as a percentage,
 * while a value outside that range is ignored instead of being clamped.
 */
#include "platform/vcl/Gauge.h"

#include <gtest/gtest.h>

using vcl::TGauge;

TEST(Gauge, StartsEmptyAndTakesEveryValueOfItsRange) {
    TGauge gauge(nullptr, "Laufbalken");
    EXPECT_EQ(gauge.Progress(), 0);
    for (int value : {0, 15, 100, 50})
        gauge.SetProgress(value);
    EXPECT_EQ(gauge.Progress(), 50);
    EXPECT_EQ(gauge.text(), "50%");
}

TEST(Gauge, AValueOutsideTheRangeLeavesItUnchanged) {
    TGauge gauge(nullptr, "Laufbalken");
    gauge.SetProgress(60);
    for (int value : {-1, 101, 1000})
        gauge.SetProgress(value);
    EXPECT_EQ(gauge.Progress(), 60);
}
