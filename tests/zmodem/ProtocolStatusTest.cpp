/*
 * Updates one status window twice, with a long file name and error text, then with short ones, and
 * reads back its labels. In the first pass no text may be cut off on screen, while caption and
 * accessible name still carry the whole value.
 */
#include "platform/zmodem/ProtocolStatus.h"
#include "platform/zmodem/SafeFile.h"
#include "tests/support/TextFit.h"

#include <QAccessible>

#include <gtest/gtest.h>

using namespace zmodem;

namespace {

// Received names keep up to 64 characters, in upper case, and a failure names the system's
// error: both far wider than their rows.
TEST(ProtocolStatus, LongValuesFitTheirRowsAndReachAReaderWhole) {
    const QString name = safeFileName("dies_ist_ein_sehr_langer_dateiname_fuer_den_download_1.bin");
    const QString failure = "Datei kann nicht angelegt werden: Permission denied";
    TApdProtocolStatus status;
    status.ShowTransfer("Zmodem");
    status.UpdateDisplay(Progress{.fileName = name, .fileSize = 1000, .status = failure});
    EXPECT_EQ(cutOffTexts(&status), std::vector<std::string>{});
    for (const auto& [label, whole] : {std::pair{status.Datei, name}, {status.Zustand, failure}}) {
        EXPECT_EQ(label->Caption(), whole);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), whole);
    }
    // The same window is updated again: nothing of the long values may linger, and a short value
    // is shown unchanged.
    status.UpdateDisplay(Progress{.fileName = "TOOL.ZIP", .status = "Empfange"});
    EXPECT_EQ(status.Datei->text(), "TOOL.ZIP");
    EXPECT_EQ(status.Zustand->text(), "Empfange");
}

} // namespace
