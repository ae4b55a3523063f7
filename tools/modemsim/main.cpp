/*
 * Runs the modem simulator as a command line program. The options are first applied to the
 * Simulator, then the line is opened, and only then are the outputs and signal handlers connected
 * and the line's path printed. After that everything happens in the event loop, where the
 * simulator's signals lead to printed lines. The helpers return false on failure, and main() turns
 * that into a message on stderr and an exit code. Signals reach the event loop through a socket
 * pair, since a signal handler may not call Qt.
 */
#include "platform/files/Cp1252.h"
#include "tools/modemsim/GermanText.h"
#include "tools/modemsim/Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using modemsim::Simulator;

// The handler writes to [1] and the event loop watches [0]. It is global because a signal handler
// gets no context of its own.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe functions such as write() are allowed;
// quitting is left to the notifier.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop, so that the simulator removes its link.
void quitOnSignals(QCoreApplication& app) {
    // The pair has to exist before the handlers are installed, or onSignal() would write to
    // descriptor -1. If it cannot be made, the signals keep their default action and end the
    // process at once.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

// Read from a default-constructed plan, so the help text follows the built-in numbers and does not
// show changes made with --number.
QString numberPlanText() {
    const modemsim::NumberPlan plan;
    QString text = QStringLiteral("Numbers (change them with --number):\n");
    // The negative width aligns the number to the left in 12 columns.
    for (const auto& [number, station] : plan.entries())
        text += QStringLiteral("  %1 %2\n").arg(number, -12).arg(modemsim::nameOf(station.answer));
    return text + QStringLiteral("  any other   %1\n").arg(modemsim::nameOf(plan.others().answer));
}

QString description() {
    return QStringLiteral(
               "A Hayes modem on a pseudo-terminal (or a device) with a simulated telephone\n"
               "network behind it: UCP and TAP message centres and numbers that fail.\n"
               "It prints the line's path first; open that path as the serial port.\n"
               "Accepted messages are printed as \"<centre> <recipient>: <text>\".\n"
               "A pseudo-terminal has no DTR: an output speed of 0 drops it, and a call\n"
               "ends after --silence seconds without data.\n\n") +
           numberPlanText() + QStringLiteral("\nSTATION: ") + modemsim::stationSyntax() +
           QStringLiteral("\nNUMBER may end in * to stand for every number beginning so.");
}

// Entries take effect one by one, so those before a faulty one are already in the plan when false
// is returned; main() then exits.
bool applyNumbers(const QCommandLineParser& parser, Simulator& simulator, QString* error) {
    for (const QString& entry : parser.values(QStringLiteral("number"))) {
        const qsizetype equals = entry.indexOf(u'=');
        // Refuses both a missing "=" (-1) and an empty number (0). Only the first "=" separates,
        // so any later one belongs to the station text.
        if (equals <= 0) {
            *error = QStringLiteral("--number %1: expected NUMBER=STATION").arg(entry);
            return false;
        }
        const auto station = modemsim::parseStation(entry.mid(equals + 1), error);
        if (!station)
            return false;
        simulator.numberPlan().set(entry.left(equals), *station);
    }
    if (parser.isSet(QStringLiteral("others"))) {
        const auto station = modemsim::parseStation(parser.value(QStringLiteral("others")), error);
        if (!station)
            return false;
        simulator.numberPlan().setOthers(*station);
    }
    return true;
}

bool applyModemOptions(const QCommandLineParser& parser, Simulator& simulator, QString* error) {
    // Works on a copy that is handed back only at the end, so a faulty option leaves the
    // simulator's settings as they were.
    modemsim::ModemOptions options = simulator.modemOptions();
    const struct {
        const char* name;
        // Points into the local options copy, so the loop can fill different members with the same
        // code.
        std::uint32_t* value;
        std::uint32_t scale;
    } numbers[] = {{"dial-delay", &options.dialDelayMs, 1}, {"silence", &options.silenceMs, 1000}};
    for (const auto& number : numbers) {
        if (!parser.isSet(QLatin1StringView(number.name)))
            continue;
        bool ok = false;
        const uint value = parser.value(QLatin1StringView(number.name)).toUInt(&ok);
        // Checked before multiplying, so the product cannot overflow 32 bits: --silence takes at
        // most 1073741 seconds, which become 1073741000 ms. A larger value gets the same message
        // as text that is no number.
        if (!ok || value > (1u << 30) / number.scale) {
            *error = QStringLiteral("--%1 needs a number").arg(QLatin1StringView(number.name));
            return false;
        }
        *number.value = value * number.scale;
    }
    if (parser.isSet(QStringLiteral("connect-speed"))) {
        bool ok = false;
        options.connectSpeed = parser.value(QStringLiteral("connect-speed")).toInt(&ok);
        if (!ok || options.connectSpeed <= 0) {
            *error = QStringLiteral("--connect-speed needs a positive number");
            return false;
        }
    }
    simulator.setModemOptions(options);
    return true;
}

// The link is made last, so a log file that cannot be used leaves no link behind. On false, main()
// takes the reason from the simulator's errorString().
bool openLine(const QCommandLineParser& parser, Simulator& simulator) {
    const bool opened = parser.isSet(QStringLiteral("device"))
                            ? simulator.openDevice(parser.value(QStringLiteral("device")))
                            : simulator.startPty();
    if (!opened)
        return false;
    if (parser.isSet(QStringLiteral("log")) &&
        !simulator.setLogFile(parser.value(QStringLiteral("log"))))
        return false;
    return !parser.isSet(QStringLiteral("link")) ||
           simulator.createLink(parser.value(QStringLiteral("link")));
}

void printLine(std::FILE* stream, const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stream);
    // Without the flush, output to a pipe would stay in the buffer, and a program waiting for the
    // line's path would not see it.
    std::fflush(stream);
}

void report(Simulator& simulator, const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("quiet"))) {
        QObject::connect(
            &simulator, &Simulator::messageAccepted,
            [](const modemsim::AcceptedMessage& message) { printLine(stdout, message.line()); });
    }
    if (parser.isSet(QStringLiteral("trace"))) {
        // Makes one printer for each direction. The inner lambda keeps only the pointer, which is
        // enough because both prefixes are string literals.
        const auto trace = [](const char* direction) {
            return [direction](const QByteArray& bytes) {
                printLine(stderr, QLatin1StringView(direction) +
                                      modemsim::printable(cp1252::decode(bytes)));
            };
        };
        QObject::connect(&simulator, &Simulator::dataReceived, trace("<< "));
        QObject::connect(&simulator, &Simulator::dataSent, trace(">> "));
    }
    // Connected regardless of --quiet and --trace, and on stderr, so the reason does not mix with
    // the accepted messages on stdout.
    QObject::connect(&simulator, &Simulator::lineLost,
                     [](const QString& reason) { printLine(stderr, reason); });
}

} // namespace

// Exit code 2 stands for unusable options and 1 for a line that could not be opened.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("modemsim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("pty"), QStringLiteral("Serve a new pseudo-terminal (the default).")},
        {QStringLiteral("device"), QStringLiteral("Serve the device PATH instead."),
         QStringLiteral("PATH")},
        {QStringLiteral("link"), QStringLiteral("Make PATH a symbolic link to the line."),
         QStringLiteral("PATH")},
        {QStringLiteral("log"), QStringLiteral("Append accepted messages to FILE."),
         QStringLiteral("FILE")},
        {QStringLiteral("quiet"), QStringLiteral("Do not print accepted messages.")},
        {QStringLiteral("trace"), QStringLiteral("Print the line's traffic on stderr.")},
        {QStringLiteral("number"), QStringLiteral("Connect NUMBER to STATION (repeatable)."),
         QStringLiteral("NUMBER=STATION")},
        {QStringLiteral("others"), QStringLiteral("STATION for numbers not in the plan."),
         QStringLiteral("STATION")},
        {QStringLiteral("dial-delay"),
         QStringLiteral("Milliseconds from dialling to the answer (500)."), QStringLiteral("MS")},
        {QStringLiteral("silence"),
         QStringLiteral("Seconds without data after which a call ends (30)."),
         QStringLiteral("SECONDS")},
        {QStringLiteral("connect-speed"), QStringLiteral("Speed shown in CONNECT (2400)."),
         QStringLiteral("BPS")},
    });
    // Ends the program itself for --help and for unknown options, so nothing has been opened by
    // then.
    parser.process(app);
    // openLine() looks at --device alone; --pty only names the default, so the contradiction has
    // to be caught here.
    if (parser.isSet(QStringLiteral("pty")) && parser.isSet(QStringLiteral("device"))) {
        printLine(stderr, QStringLiteral("modemsim: --pty and --device exclude each other"));
        return 2;
    }

    // Declared after app and therefore destroyed before it, once the event loop has returned.
    Simulator simulator;
    QString error;
    if (!applyNumbers(parser, simulator, &error) || !applyModemOptions(parser, simulator, &error)) {
        printLine(stderr, QStringLiteral("modemsim: ") + error);
        return 2;
    }
    if (!openLine(parser, simulator)) {
        printLine(stderr, QStringLiteral("modemsim: ") + simulator.errorString());
        return 1;
    }
    report(simulator, parser);
    quitOnSignals(app);
    // Printed when the line is open and the signal handlers are in place, so a program that reads
    // the path can use the line or end the simulator straight away.
    printLine(stdout, simulator.devicePath());
    return app.exec();
}
