/*
 * Runs the sender against a simulated modem on a pseudo-terminal while time comes from a manual
 * clock. SetUp() installs that clock, builds the sender through the base fixture and then links
 * the simulator in as com2, where the ComPort=2 line of the configuration expects it. From then on
 * a signal handler records what reaches the simulator in `chunks`, together with the clock's time
 * and the transmission window's state. A test scripts its windows, calls send(), and afterwards
 * evaluates `chunks` through the filter helpers below.
 */
#include "tests/sender/TransferFixture.h"

#include "sender/Allopt.h"

#include <QTest>

void TransferFixture::SetUp() {
    // `clock` is a plain pointer taken before the move, because Clock::install() receives the
    // ownership. The clock goes in before the base fixture's SetUp(), so that code running there
    // already finds the manual one.
    auto manual = std::make_unique<win::ManualClock>(quietMs);
    clock = manual.get();
    win::Clock::install(std::move(manual));
    SenderFixture::SetUp();
    simulator = std::make_unique<modemsim::Simulator>();
    ASSERT_TRUE(simulator->startPty()) << simulator->errorString().toStdString();
    ASSERT_TRUE(simulator->createLink(root.path() + "/dosdevices/com2"));
    // Status, gauge and DTR are read when the bytes arrive, not when the sender wrote them. They
    // have to be copied here, since a test looks at `chunks` after the window has moved on.
    QObject::connect(
        simulator.get(), &modemsim::Simulator::dataReceived, [this](const QByteArray& bytes) {
            chunks.push_back({win::GetTickCount(), bytes, Datenuebertragung->Statuslabel->Caption(),
                              Datenuebertragung->Laufbalken->Progress(),
                              Datenuebertragung->ComPort1->DTR()});
        });
    writeConfig(configLines());
    Startinfo->PrgVerzeichnis->SetCaption(files::currentDirectory());
    // The stamps would make every TAP block depend on the day.
    AllgemeineOptionen->Datumcheck->SetChecked(false);
    AllgemeineOptionen->Uhrzeitcheck->SetChecked(false);
}

void TransferFixture::TearDown() {
    SenderFixture::TearDown();
    simulator.reset();
    clock = nullptr;
    win::Clock::install(nullptr);
}

// `extra` goes to the end, so a key repeated there is read after its default: with "DTE=57600" the
// file holds DTE=9600 first and 57600 last.
QStringList TransferFixture::configLines(const QString& waehlstring, const QStringList& extra) {
    return QStringList{"Programm=Umbo-Mail",
                       "Version=0.1",
                       "Sprache=Deutsch",
                       "Netz=D2",
                       "Vorwahl=Keine",
                       "Anhang=U-Mail 0.1",
                       "Datum=Nein",
                       "Uhrzeit=Nein",
                       "Browser=C:\\NETSCAPE\\NETSCAPE",
                       "ComPort=2",
                       "Ansteuerung=Direkt",
                       "Leitung=Analog",
                       "Initstring=ATZ",
                       "Waehlstring=" + waehlstring,
                       "Waehlversuche=5",
                       "Pause=30",
                       "DTE=9600"} +
           extra;
}

void TransferFixture::setStation(const QString& number, const QString& station) {
    QString error;
    const auto parsed = modemsim::parseStation(station, &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    simulator->numberPlan().set(number, *parsed);
}

void TransferFixture::setMeldungen(bool on) {
    Startinfo->Meldungen->SetCaption(on ? "J" : "N");
}

void TransferFixture::send(const QString& number, const QString& text) {
    Userdialog->Nummer->SetText(number);
    Userdialog->Sendetext->SetText(text);
    Userdialog->Senden->Click();
}

void TransferFixture::expectTransmission(WindowHarness::Action whileShown) {
    harness.expectModal("Datenuebertragung", [whileShown](vcl::TForm& form) {
        if (whileShown)
            whileShown(form);
    });
}

// The count of 2 covers the simulator's whole log, so the earlier transmission must have dialled
// `number` exactly once and the log must not have been cleared since.
void TransferFixture::sendAgainAndSucceed(const QString& number) {
    setStation(number, "ucp");
    expectTransmission();
    harness.expectBox();
    send("1234567", "Hallo");
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Gesendet!"});
    EXPECT_EQ(received().count("ATDT" + number.toLatin1() + "\r"), 2);
}

void TransferFixture::letTimePass(std::uint32_t ms) {
    clock->advance(ms);
    // Real time, 90 ms, for the events to be served. The clock may jump on to further waits
    // meanwhile.
    QTest::qWait(3 * quietMs);
}

bool TransferFixture::waitForReceived(const QByteArray& text) {
    return QTest::qWaitFor([&] { return received().contains(text); }, 5000);
}

// The search goes chunk by chunk, so a text split over two chunks is not found. `whole` is what
// singles out a lone CR, which also ends the longer sends.
std::vector<TransferFixture::Seen> TransferFixture::receivedWith(const QByteArray& text,
                                                                 bool whole) const {
    std::vector<Seen> found;
    for (const Seen& chunk : chunks) {
        if (whole ? chunk.bytes == text : chunk.bytes.contains(text))
            found.push_back(chunk);
    }
    return found;
}

// Sends at 1000, 1500 and 1700 ms give {500, 200}; none or a single one gives an empty list.
std::vector<std::uint32_t> TransferFixture::intervals(const std::vector<Seen>& seen) {
    std::vector<std::uint32_t> between;
    for (std::size_t i = 1; i < seen.size(); ++i)
        between.push_back(seen[i].ms - seen[i - 1].ms);
    return between;
}

std::vector<QString> TransferFixture::statuses(const std::vector<Seen>& seen) {
    std::vector<QString> texts;
    for (const Seen& chunk : seen)
        texts.push_back(chunk.status);
    return texts;
}

std::vector<QString> TransferFixture::messageLines() const {
    std::vector<QString> lines;
    for (const auto& message : simulator->messages())
        lines.push_back(message.line());
    return lines;
}
