/*
 * Connects a port to the pseudo-terminal, records what it reports and lets tests wait for delivery
 * instead of sleeping.
 */
#include "tests/comm/PortFixture.h"

#include <memory>

using namespace comm;

PortOnLine::PortOnLine() {
    devices.link("com3", peer.slavePath());
    port.SetComNumber(3);
    port.SetBaud(9600);
    port.AddTriggerHandler([this](const TTriggerMessage& message) {
        if (message.kind == TTriggerMessage::Avail)
            seen += message.data;
    });
    port.OnTriggerData = [this](QObject*, TTriggerHandle handle) { fired.push_back(handle); };
}

void PortOnLine::openPort() {
    port.SetOpen(true);
    ASSERT_TRUE(port.Open());
}

void PortOnLine::arrive(const QByteArray& bytes) {
    // The target is counted from what was seen before, since the bytes may come in several chunks.
    const qsizetype expected = seen.size() + bytes.size();
    peer.send(bytes);
    ASSERT_TRUE(waitUntil([&] { return seen.size() >= expected; }));
    drain();
}

void PortOnLine::drain() {
    // The posted call runs after what was queued before it. The flag is shared, so a call that
    // comes after a time-out still finds it alive.
    const auto reached = std::make_shared<bool>(false);
    port.Post([reached] { *reached = true; });
    ASSERT_TRUE(waitUntil([&] { return *reached; }));
}
