#pragma once

#include "platform/zmodem/Frames.h"
#include "platform/zmodem/SafeFile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace zmodem {

// How a session ended.
enum class Outcome { Received, CancelledHere, CancelledByPeer, TimedOut, FileError };

// What the status window shows.
struct Progress {
    QString fileName;           // as stored in the download folder
    std::int64_t fileSize = -1; // as the sender announced it; -1 when it did not
    std::int64_t bytesReceived = 0;
    int errors = 0; // bad frames and time-outs so far
    int filesDone = 0;
    QString status;
};

// The receiving side of a Zmodem session, free of any line or clock: bytes in, bytes out.
// Files go to the download folder only, under names made safe, never executable (SafeFile);
// the part of an interrupted download is continued only when the sender's check of its
// length (ZCRC) matches its bytes, else the download starts afresh under a name of its
// own. One session may bring several files.
class Receiver {
public:
    struct Events {
        std::function<void(const QByteArray&)> send;
        std::function<void(const Progress&)> progress;
        std::function<void(Outcome)> finished;
    };

    Receiver(QString downloadFolder, Events events);
    ~Receiver();

    // Announces the receiver (ZRINIT); the sender may have asked already.
    void start();
    void receive(QByteArrayView bytes);
    // The line has been quiet too long: asks again for what is awaited.
    void timeout();
    // Gives up the session (the status window's cancel button).
    void cancel();
    // Ends the session as timed out.
    void giveUp();

    bool running() const { return state_ != State::Done; }
    const Progress& progress() const { return progress_; }

private:
    enum class State { WaitFile, FileInfo, SessionInfo, CheckPart, WaitData, Data, Done };

    void onEvent(const FrameReader::Event& event);
    void onHeader(const FrameReader::Event& event);
    void onSubpacket(const FrameReader::Event& event);
    void onBadFrame();
    void offerFile(const QByteArray& info);
    void startData(std::uint32_t position);
    void partChecked(std::uint32_t senderCrc);
    void startAfresh();
    void fileError(const QString& status);
    void storeData(const FrameReader::Event& event);
    void dataHeader(const Header& header, Check check);
    void continueData(SubpacketEnd end);
    void endOfFile(std::uint32_t position);
    void sendReady();
    void askFromPosition();
    void finish(Outcome outcome);
    void report(const QString& status);
    void sendHeader(std::uint8_t type, std::uint32_t position = 0);

    QString folder_;
    Events events_;
    FrameReader reader_;
    State state_ = State::WaitFile;
    std::unique_ptr<SafeFile> file_;
    std::uint32_t position_ = 0;
    Check dataCheck_ = Check::Crc16;
    Progress progress_;
};

} // namespace zmodem
