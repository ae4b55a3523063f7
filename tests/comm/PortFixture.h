#pragma once

#include "platform/comm/ComPort.h"
#include "tests/comm/LinePeer.h"

#include <gtest/gtest.h>

#include <vector>

// A port on COM3, which the test's devices folder maps to a pseudo-terminal whose far end
// the test holds.
class PortOnLine : public ::testing::Test {
protected:
    PortOnLine();
    void openPort();
    // Sends from the far end and returns when the port has delivered all it caused.
    void arrive(const QByteArray& bytes);
    // Returns when every event queued so far on the port has been delivered.
    void drain();

    DevicesFolder devices;
    LinePeer peer;
    comm::TApdComPort port;
    QByteArray seen;                         // what the port has reported as received
    std::vector<comm::TTriggerHandle> fired; // OnTriggerData, in order
};
