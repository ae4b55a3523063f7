/*
 * Runs the receiving side of Zmodem as a state machine. Bytes go into reader_, whose events come
 * back through onEvent; the handlers move state_, write to file_ and answer with hex headers. A
 * file goes from ZFILE through an optional ZCRC check of an old part to ZRPOS, ZDATA and ZEOF,
 * after which a new ZRINIT invites the next one, and ZFIN ends the session. position_ is the
 * offset of the next byte wanted. Once finish has set Done, further input is ignored.
 */
#include "platform/zmodem/Receiver.h"

#include <QList>

namespace zmodem {

namespace {

constexpr std::uint8_t receiverCapabilities = CANFDX | CANOVIO | CANFC32;

// The announced size from a ZFILE subpacket: name NUL, then "size mtime mode ..." in ASCII.
std::int64_t announcedSize(const QByteArray& info) {
    // A.BIN, NUL, then "1024 0 0" gives 1024; a missing, negative or unreadable number gives -1,
    // which also rules out continuing a part.
    const qsizetype nul = info.indexOf('\0');
    if (nul < 0)
        return -1;
    const QList<QByteArray> fields = info.mid(nul + 1).split(' ');
    bool ok = false;
    const std::int64_t size = fields.value(0).trimmed().toLongLong(&ok);
    return ok && size >= 0 ? size : -1;
}

} // namespace

Receiver::Receiver(QString downloadFolder, Events events)
    : folder_(std::move(downloadFolder)), events_(std::move(events)),
      reader_([this](const FrameReader::Event& event) { onEvent(event); }) {}

Receiver::~Receiver() = default;

void Receiver::start() {
    report(QStringLiteral("Warte auf Sender"));
    sendReady();
}

void Receiver::receive(QByteArrayView bytes) {
    if (running())
        reader_.feed(bytes);
}

void Receiver::timeout() {
    if (!running())
        return;
    ++progress_.errors;
    // A sender that leaves ZCRC unanswered costs only the continuation: the part is left and the
    // file comes from the start under a later number.
    if (state_ == State::CheckPart)
        startAfresh();
    else if (state_ == State::WaitData || state_ == State::Data)
        askFromPosition();
    else
        sendReady();
    report(QStringLiteral("Zeitüberschreitung, neuer Versuch"));
}

void Receiver::cancel() {
    if (!running())
        return;
    events_.send(abortSequence());
    finish(Outcome::CancelledHere);
}

void Receiver::giveUp() {
    if (!running())
        return;
    events_.send(abortSequence());
    finish(Outcome::TimedOut);
}

void Receiver::onEvent(const FrameReader::Event& event) {
    // One block of bytes can hold several frames; those after the one that ended the session are
    // dropped here.
    if (!running())
        return;
    switch (event.kind) {
    case FrameReader::Event::Header:
        onHeader(event);
        break;
    case FrameReader::Event::Subpacket:
        onSubpacket(event);
        break;
    case FrameReader::Event::BadHeader:
    case FrameReader::Event::BadSubpacket:
        onBadFrame();
        break;
    case FrameReader::Event::Cancelled:
        finish(Outcome::CancelledByPeer);
        break;
    }
}

void Receiver::onHeader(const FrameReader::Event& event) {
    switch (event.header.type) {
    case ZRQINIT:
        if (!file_)
            sendReady();
        break;
    case ZSINIT:
        state_ = State::SessionInfo;
        reader_.expectSubpacket(event.check);
        break;
    case ZFILE:
        // Closing writes what is still buffered to the part, so a repeated offer of the same file
        // can find and continue it.
        file_.reset();
        state_ = State::FileInfo;
        reader_.expectSubpacket(event.check);
        break;
    case ZDATA:
        dataHeader(event.header, event.check);
        break;
    case ZEOF:
        endOfFile(event.header.position());
        break;
    case ZCRC:
        if (state_ == State::CheckPart)
            partChecked(event.header.position());
        break;
    case ZFIN:
        file_.reset();
        sendHeader(ZFIN);
        finish(Outcome::Received);
        break;
    default:
        break;
    }
}

void Receiver::onSubpacket(const FrameReader::Event& event) {
    switch (state_) {
    case State::SessionInfo:
        state_ = State::WaitFile;
        sendHeader(ZACK);
        break;
    case State::FileInfo:
        offerFile(event.data);
        break;
    case State::Data:
        storeData(event);
        break;
    default:
        break;
    }
}

void Receiver::onBadFrame() {
    ++progress_.errors;
    if (state_ == State::Data || state_ == State::WaitData) {
        askFromPosition();
    } else {
        state_ = State::WaitFile;
        sendReady();
    }
    report(QStringLiteral("Übertragungsfehler, neuer Versuch"));
}

void Receiver::offerFile(const QByteArray& info) {
    const std::int64_t size = announcedSize(info);
    QString error;
    file_ = SafeFile::open(folder_, info, size, &error);
    if (!file_) {
        progress_.fileName = safeFileName(info);
        fileError(QStringLiteral("Datei kann nicht angelegt werden: %1").arg(error));
        return;
    }
    progress_.fileName = file_->name();
    progress_.fileSize = size;
    if (file_->size() > 0) {
        // The sender's check of as many bytes tells whether the part is the start of this file.
        state_ = State::CheckPart;
        reader_.reset();
        // Asks for the CRC of the first size() bytes: a part of 5000 bytes sends ZCRC 5000, and a
        // matching answer leads to ZRPOS 5000.
        sendHeader(ZCRC, std::uint32_t(file_->size()));
        report(QStringLiteral("Prüfe unterbrochenen Empfang"));
        return;
    }
    startData(0);
}

void Receiver::startData(std::uint32_t position) {
    position_ = position;
    // Read again, since startAfresh may have moved the file to another number.
    progress_.fileName = file_->name();
    progress_.bytesReceived = position_;
    askFromPosition();
    report(QStringLiteral("Empfange"));
}

void Receiver::partChecked(std::uint32_t senderCrc) {
    std::uint32_t crc = 0;
    if (file_->contentsCheck(&crc) && crc == senderCrc)
        startData(std::uint32_t(file_->size()));
    else
        startAfresh();
}

void Receiver::startAfresh() {
    QString error;
    if (!file_->startAfresh(&error)) {
        fileError(QStringLiteral("Datei kann nicht angelegt werden: %1").arg(error));
        return;
    }
    startData(0);
}

void Receiver::fileError(const QString& status) {
    events_.send(abortSequence());
    // finish() sets no text of its own for FileError, so this one stays in view.
    report(status);
    finish(Outcome::FileError);
}

void Receiver::dataHeader(const Header& header, Check check) {
    if (!file_)
        return;
    // Writing only appends, so data from another offset would leave a gap or a repeat. With
    // position_ at 3072, a ZDATA at 4096 is answered by ZRPOS 3072.
    if (header.position() != position_) {
        askFromPosition();
        return;
    }
    state_ = State::Data;
    dataCheck_ = check;
    reader_.expectSubpacket(check);
}

void Receiver::storeData(const FrameReader::Event& event) {
    if (!file_->write(event.data)) {
        fileError(QStringLiteral("Schreibfehler"));
        return;
    }
    position_ += std::uint32_t(event.data.size());
    progress_.bytesReceived = position_;
    report(QStringLiteral("Empfange"));
    continueData(event.end);
}

// ZCRCG goes on without an answer, ZCRCQ goes on after a ZACK, ZCRCW ends the frame with a ZACK
// and ZCRCE ends it without. Further subpackets bring no header, hence the check type kept in
// dataCheck_.
void Receiver::continueData(SubpacketEnd end) {
    if (end == ZCRCQ || end == ZCRCW)
        sendHeader(ZACK, position_);
    if (end == ZCRCG || end == ZCRCQ)
        reader_.expectSubpacket(dataCheck_);
    else
        state_ = State::WaitData;
}

void Receiver::endOfFile(std::uint32_t position) {
    if (!file_ || state_ == State::CheckPart || position != position_)
        return; // an end before all data came is ignored; the sender hears our ZRPOS
    QString error;
    if (!file_->complete(&error)) {
        fileError(QStringLiteral("Datei kann nicht abgeschlossen werden: %1").arg(error));
        return;
    }
    progress_.fileName = file_->name();
    file_.reset();
    ++progress_.filesDone;
    report(QStringLiteral("Datei empfangen"));
    sendReady();
}

void Receiver::sendReady() {
    state_ = State::WaitFile;
    Header header;
    header.type = ZRINIT;
    header.args[3] = receiverCapabilities; // ZF0; ZP0/ZP1 0: the sender may stream
    events_.send(hexHeader(header));
}

void Receiver::askFromPosition() {
    state_ = State::WaitData;
    // What is left of the old stream may still arrive: in WaitData, subpackets are ignored and a
    // ZDATA at another offset brings the same ZRPOS again.
    reader_.reset();
    sendHeader(ZRPOS, position_);
}

void Receiver::finish(Outcome outcome) {
    // The order matters: the part is closed before anyone hears of the end, and Done is set before
    // the callbacks, so calls they make to cancel() or giveUp() do nothing.
    file_.reset();
    state_ = State::Done;
    switch (outcome) {
    case Outcome::Received:
        report(QStringLiteral("Übertragung beendet"));
        break;
    case Outcome::CancelledHere:
    case Outcome::CancelledByPeer:
        report(QStringLiteral("Übertragung abgebrochen"));
        break;
    case Outcome::TimedOut:
        report(QStringLiteral("Keine Antwort vom Sender"));
        break;
    case Outcome::FileError:
        break;
    }
    // The receiver's own methods are still running up the call stack, so the callback must not
    // destroy it.
    if (events_.finished)
        events_.finished(outcome);
}

void Receiver::report(const QString& status) {
    progress_.status = status;
    if (events_.progress)
        events_.progress(progress_);
}

void Receiver::sendHeader(std::uint8_t type, std::uint32_t position) {
    // send is called without a test, so Events must carry it; progress and finished may be empty.
    events_.send(hexHeader(Header::at(type, position)));
}

} // namespace zmodem
