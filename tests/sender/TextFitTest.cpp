#include "tests/support/TextFit.h"
#include "sender/Allopt.h"
#include "sender/Usrdialo.h"
#include "tests/sender/SenderFixture.h"

namespace {

using TextFit = SenderFixture;

// Every window of the message sender as designed, and the texts set when it is shown.
TEST_F(TextFit, NoWindowOfTheSenderCutsOffAText) {
    EXPECT_EQ(cutOffTextsOfEveryWindow(), std::vector<std::string>{});
}

// The windows as the user opens them, with the texts their show handlers set.
TEST_F(TextFit, NoWindowCutsOffATextWhenTheUserOpensIt) {
    harness.answerOtherBoxes(true);
    std::vector<std::string> faults;
    const auto check = [&faults](vcl::TForm& form) {
        for (const std::string& fault : cutOffTexts(&form))
            faults.push_back(fault);
    };
    const auto closing = [check](vcl::TForm& form) {
        check(form);
        form.Close();
    };
    startAndRunMainWindow([&](vcl::TForm& main) {
        check(main);
        const std::pair<const char*, vcl::TMenuItem*> windows[] = {
            {"Infofenster", Userdialog->berUConnect1},
            {"Support", Userdialog->Supportbutton},
            {"ModemSetup", Userdialog->Modem1},
            {"Dateienoeffnen", Userdialog->Oeffnen},
            {"Dateienspeichern", Userdialog->Speichernunter1},
        };
        for (const auto& [name, entry] : windows) {
            harness.expectModal(name, closing);
            WindowHarness::choose(entry);
        }
        harness.expectModal("AllgemeineOptionen", [&](vcl::TForm& options) {
            check(options);
            harness.expectModal("BrowserDir", closing);
            WindowHarness::click(AllgemeineOptionen->Durchsuchen);
            options.Close();
        });
        WindowHarness::choose(Userdialog->Allgemein1);
    });
    EXPECT_TRUE(harness.scriptDone());
    EXPECT_EQ(faults, std::vector<std::string>{});
}

} // namespace
