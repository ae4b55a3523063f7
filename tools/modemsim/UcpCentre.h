#pragma once

#include "tools/modemsim/Centre.h"

#include <QDateTime>

#include <functional>

namespace modemsim {

// A UCP (EMI) message centre that takes operation 51, Submit Short Message, with an
// alphanumeric text. Every frame between STX and ETX is checked as a strict centre checks
// it and answered with a positive result carrying the recipient and the centre's time
// stamp, or a negative one with the error code; bytes outside frames are ignored.
class UcpCentre final : public Centre {
public:
    // Error codes of negative results.
    enum Error {
        ChecksumError = 1,
        SyntaxError = 2,
        OperationNotSupported = 3,
        MessageTypeNotSupported = 23,
        MessageTooLong = 24,
    };
    static constexpr int maxTextLength = 160;

    using TimeSource = std::function<QDateTime()>;
    explicit UcpCentre(
        CentreOptions options = {}, TimeSource now = [] { return QDateTime::currentDateTime(); });

    std::vector<Reaction> receive(QByteArrayView data) override;

private:
    std::optional<Reaction> answer(QByteArrayView content) const;
    std::optional<Reaction> judge(QByteArrayView content) const;
    QByteArray result(QByteArrayView trn, QByteArrayView ot, QByteArrayView outcome) const;

    CentreOptions options_;
    TimeSource now_;
    QByteArray frame_;
    bool inFrame_ = false;
};

} // namespace modemsim
