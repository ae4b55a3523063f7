/*
 * Finds trigger texts in a byte stream with one table-driven automaton per text. add compiles the
 * text into a table, and scan then moves each trigger's state by one lookup per byte. The states
 * persist between scans, which lets a text span several reads, until restart sets them back to 0.
 */
#include "platform/comm/DataTriggers.h"

#include <algorithm>
#include <stdexcept>

namespace comm {
namespace {

// Letter case as the old run time knew it: a to z only.
unsigned char folded(unsigned char byte, bool ignoreCase) {
    return ignoreCase && byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
}

} // namespace

std::vector<std::uint8_t> DataTriggers::compile(const QByteArray& text, bool ignoreCase) {
    // Knuth-Morris-Pratt automaton: `fallback` is the state the text would be in had the
    // current partial match started one byte later.
    const auto length = std::size_t(text.size());
    std::vector<unsigned char> pattern(length);
    for (std::size_t i = 0; i < length; ++i)
        pattern[i] = folded(static_cast<unsigned char>(text[qsizetype(i)]), ignoreCase);

    std::vector<std::uint8_t> next(length * 256, 0);
    std::size_t fallback = 0;
    // A wrong byte takes the step that the fallback state would take; that state is always
    // smaller, so its row is already filled. For "aab", state 2 has fallback 1, so another a leads
    // to state 2 again and "aaab" still matches.
    for (std::size_t state = 0; state < length; ++state) {
        for (int byte = 0; byte < 256; ++byte) {
            const unsigned char input = folded(static_cast<unsigned char>(byte), ignoreCase);
            if (input == pattern[state])
                next[state * 256 + std::size_t(byte)] = std::uint8_t(state + 1);
            else if (state > 0)
                next[state * 256 + std::size_t(byte)] = next[fallback * 256 + std::size_t(byte)];
        }
        if (state > 0)
            fallback = next[fallback * 256 + pattern[state]];
    }
    return next;
}

void DataTriggers::add(TTriggerHandle handle, const QByteArray& text, bool ignoreCase) {
    if (text.isEmpty() || text.size() > maxLength)
        throw std::invalid_argument("trigger text must have 1 to 21 characters");
    // The length fits a byte because maxLength is 21. Appending keeps the order in which scan
    // reports matches on the same byte.
    triggers_.push_back(Trigger{handle, std::uint8_t(text.size()), 0, compile(text, ignoreCase)});
}

bool DataTriggers::remove(TTriggerHandle handle) {
    const auto it = std::find_if(triggers_.begin(), triggers_.end(),
                                 [handle](const Trigger& t) { return t.handle == handle; });
    if (it == triggers_.end())
        return false;
    triggers_.erase(it);
    return true;
}

bool DataTriggers::contains(TTriggerHandle handle) const {
    return std::any_of(triggers_.begin(), triggers_.end(),
                       [handle](const Trigger& t) { return t.handle == handle; });
}

void DataTriggers::restart() {
    for (Trigger& trigger : triggers_)
        trigger.state = 0;
}

} // namespace comm
