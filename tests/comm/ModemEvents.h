#pragma once

#include "platform/comm/Modem.h"
#include "platform/comm/ModemDialer.h"

#include <string>
#include <vector>

using Events = std::vector<std::string>;

// Logs every event of a modem and its dialler by its name (the dialler's without "Modem").
void logEvents(comm::TApdModem& modem, comm::TApdModemDialer& dialer, Events& events);
