#pragma once

#include "tools/modemsim/Centre.h"

namespace modemsim {

// A TAP (Telocator Alphanumeric Protocol) message centre for paging service 1: "ID=" on a
// CR, the go-ahead ESC "[p" CR after the logon ESC "PG1" CR, CR ACK CR for a block it takes,
// and ESC EOT CR and a cleared line after the caller's log-off. The line carries 7-bit
// characters, so parity bits are stripped before anything is read.
class TapCentre final : public Centre {
public:
    static constexpr qsizetype maxBlockLength = 256;
    static constexpr qsizetype maxPasswordLength = 6;

    explicit TapCentre(CentreOptions options = {});

    std::vector<Reaction> receive(QByteArrayView data) override;

private:
    enum class Stage { LoggedOut, TakingBlocks, Ended };

    std::optional<Reaction> onLine(QByteArrayView line);
    std::optional<Reaction> onBlock(QByteArrayView block) const;
    Reaction logOn(QByteArrayView logon);
    QByteArray cased(QByteArray text) const {
        return inLetterCase(std::move(text), options_.letterCase);
    }

    CentreOptions options_;
    Stage stage_ = Stage::LoggedOut;
    bool greeted_ = false;
    bool inBlock_ = false;
    QByteArray unit_; // the line or block being received
};

} // namespace modemsim
