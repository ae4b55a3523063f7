#include "platform/zmodem/ProtocolStatus.h"
#include "platform/zmodem/SafeFile.h"
#include "tests/support/TextFit.h"

#include <QAccessible>

#include <gtest/gtest.h>

using namespace zmodem;

namespace {

// Received names keep up to 64 characters, in upper case: far wider than the row of an
// 8.3 name.
TEST(ProtocolStatus, ALongFileNameFitsItsRowAndReachesAReaderWhole) {
    const QString name = safeFileName("dies_ist_ein_sehr_langer_dateiname_fuer_den_download_1.bin");
    TApdProtocolStatus status;
    status.ShowTransfer("Zmodem");
    status.UpdateDisplay(Progress{.fileName = name, .fileSize = 1000, .status = "Empfange"});
    EXPECT_EQ(cutOffTexts(&status), std::vector<std::string>{});
    EXPECT_EQ(status.Datei->Caption(), name);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(status.Datei);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Name), name);
    status.UpdateDisplay(Progress{.fileName = "TOOL.ZIP", .status = "Empfange"});
    EXPECT_EQ(status.Datei->text(), "TOOL.ZIP");
}

} // namespace
