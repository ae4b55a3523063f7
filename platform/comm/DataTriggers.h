#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace comm {

using TTriggerHandle = std::uint16_t;

// Watches received bytes for trigger texts. Each text is compiled into a small automaton
// (one table step per byte and trigger), so matching costs the same whatever arrives and
// a text split over several reads is found like one that came whole. After a match the
// trigger starts afresh, so occurrences are counted without overlap.
class DataTriggers {
public:
    static constexpr int maxLength = 21;

    // text: 1 to maxLength bytes. Only bytes scanned from now on count.
    void add(TTriggerHandle handle, const QByteArray& text, bool ignoreCase);
    bool remove(TTriggerHandle handle);
    bool contains(TTriggerHandle handle) const;
    bool empty() const { return triggers_.empty(); }
    // Forgets partial matches (a new line connection starts afresh).
    void restart();

    // Calls onMatch(index of the byte that completed the text, handle) for every match, in
    // the order of the bytes, and for one byte in the order the triggers were added.
    template <class OnMatch> void scan(const QByteArray& bytes, OnMatch&& onMatch) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            for (Trigger& trigger : triggers_) {
                if (trigger.step(data[i]))
                    onMatch(i, trigger.handle);
            }
        }
    }

private:
    struct Trigger {
        TTriggerHandle handle;
        std::uint8_t length;
        std::uint8_t state = 0;
        // next state for (state, byte), at state * 256 + byte
        std::vector<std::uint8_t> next;

        bool step(unsigned char byte) {
            state = next[std::size_t(state) * 256 + byte];
            if (state < length)
                return false;
            state = 0;
            return true;
        }
    };

    static std::vector<std::uint8_t> compile(const QByteArray& text, bool ignoreCase);

    std::vector<Trigger> triggers_;
};

} // namespace comm
