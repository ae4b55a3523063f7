#include "tests/support/TextFit.h"
#include "tests/setup/SetupFixture.h"

namespace {

using TextFit = SetupFixture;

// Every window of the installer as designed.
TEST_F(TextFit, NoWindowOfTheInstallerCutsOffAText) {
    EXPECT_EQ(cutOffTextsOfEveryWindow(), std::vector<std::string>{});
}

} // namespace
