/*
 * Turns each event of a modem and its dialler into a name appended to one shared list, so that a
 * test can check the order in which the two reported.
 */
#include "tests/comm/ModemEvents.h"

using namespace comm;

void logEvents(TApdModem& modem, TApdModemDialer& dialer, Events& events) {
    const auto log = [&events](TModemEvent& event, const std::string& name) {
        // The name is copied but the list is held by reference, so it must outlive the handlers. A
        // test that later assigns its own handler to an event replaces this one and has to log for
        // itself.
        event = [&events, name](QObject*) { events.push_back(name); };
    };
    log(modem.OnModemConnect, "ModemConnect");
    log(modem.OnModemError, "ModemError");
    log(modem.OnModemNoCarrier, "ModemNoCarrier");
    log(modem.OnModemNoDialTone, "ModemNoDialTone");
    log(modem.OnModemRing, "ModemRing");
    log(modem.OnModemVoice, "ModemVoice");
    log(modem.OnDialTimedOut, "DialTimedOut");
    log(modem.OnConnectFailed, "ConnectFailed");
    log(dialer.OnDialStart, "DialStart");
    log(dialer.OnBusy, "Busy");
    log(dialer.OnError, "Error");
    log(dialer.OnNoCarrier, "NoCarrier");
    log(dialer.OnNoDialTone, "NoDialTone");
    log(dialer.OnVoice, "Voice");
}
