/*
 * Checks that asking for a restart runs the registered end once and returns false, and that a
 * Windows folder whose link leads nowhere gives an empty text.
 */
#include "platform/win/ExitWindows.h"

#include "tests/support/TestDevices.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ExitWindowsExec, EndsTheProgramByItsRegisteredEndAndReportsNoRestart) {
    int ended = 0;
    win::setProgramEnd([&ended] { ++ended; });
    EXPECT_FALSE(win::ExitWindowsExec("ZZZZ", ""));
    EXPECT_EQ(ended, 1);
    // The registered function refers to a local, so it is withdrawn before the test returns.
    win::setProgramEnd({});
}

TEST(GetWindowsDirectory, IsTheDevicesFoldersEntryOrNothingWhenItIsGone) {
    TestDevices devices;
    devices.makeFolder("win");
    devices.link("windows", devices.host("win"));
    EXPECT_FALSE(win::GetWindowsDirectory().isEmpty());
    QFile::remove(devices.devicesFolder() + "/windows");
    devices.link("windows", devices.host("gone"));
    EXPECT_EQ(win::GetWindowsDirectory(), "");
}

} // namespace
