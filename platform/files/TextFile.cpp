/*
 * Opens text files and fixed-size record files by DOS path and passes the actual input and output
 * to a HostFile, whose error codes it hands back. Text is read in chunks: eof() and readLine()
 * both go through fill(), which loads a buffer they share along with a read position and a lasting
 * failure. Opening and closing a text file reset all three. Records need no such state, since each
 * call works at the host file's own position.
 */
#include "platform/files/TextFile.h"

#include "platform/files/Cp1252.h"

namespace files {
namespace {

constexpr qint64 chunkSize = 4096;

} // namespace

IoError TextFile::reset(const QString& dosPath) {
    forgetBuffer();
    return file_.open(resolveExisting(dosPath), HostFile::Mode::Read, HostFile::Opening::Existing);
}

IoError TextFile::rewrite(const QString& dosPath) {
    forgetBuffer();
    return file_.open(resolveForCreate(dosPath), HostFile::Mode::Write,
                      HostFile::Opening::CreateEmpty);
}

IoError TextFile::append(const QString& dosPath) {
    forgetBuffer();
    return file_.open(resolveExisting(dosPath), HostFile::Mode::Write, HostFile::Opening::Append);
}

IoError TextFile::fill() {
    // An earlier failure or unread bytes end the call here, so after a failed read nothing is read
    // again until the file is opened anew or closed.
    if (failure_ != ioOk || next_ < buffer_.size())
        return failure_;
    next_ = 0;
    failure_ = file_.read(chunkSize, buffer_);
    return failure_;
}

void TextFile::forgetBuffer() {
    buffer_.clear();
    next_ = 0;
    failure_ = ioOk;
}

bool TextFile::eof() {
    if (!file_.readable())
        return true;
    // Looking for the end may load the next chunk; its bytes stay in the buffer for readLine().
    return fill() != ioOk || buffer_.isEmpty();
}

IoError TextFile::readLine(QString& line) {
    if (!file_.isOpen())
        return ioFileNotOpen;
    if (!file_.readable())
        return ioNotOpenForInput;
    QByteArray bytes;
    for (;;) {
        if (const IoError error = fill(); error != ioOk)
            return error;
        if (buffer_.isEmpty())
            break;
        const qsizetype end = buffer_.indexOf('\n', next_);
        // No line feed in the rest of the buffer, so the line goes on in the next chunk: with full
        // reads, a first line of 5000 bytes takes 4096 bytes from one chunk and 904 from the next.
        if (end < 0) {
            bytes += buffer_.mid(next_);
            next_ = buffer_.size();
            continue;
        }
        bytes += buffer_.mid(next_, end - next_);
        next_ = end + 1;
        // Tested on the collected bytes rather than the buffer, so a CR LF split between two
        // chunks is still recognised.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        break;
    }
    line = cp1252::decode(bytes);
    return ioOk;
}

IoError TextFile::write(const QString& text) {
    if (!file_.isOpen())
        return ioFileNotOpen;
    return file_.write(cp1252::encode(text));
}

IoError TextFile::writeLine(const QString& line) {
    return write(line + QStringLiteral("\r\n"));
}

IoError TextFile::close() {
    forgetBuffer();
    return file_.close();
}

RecordFile::RecordFile(int recordSize) : recordSize_(recordSize) {
    Q_ASSERT(recordSize > 0);
}

IoError RecordFile::reset(const QString& dosPath, Access access) {
    return file_.open(resolveExisting(dosPath),
                      access == Access::ReadOnly ? HostFile::Mode::Read : HostFile::Mode::ReadWrite,
                      HostFile::Opening::Existing);
}

IoError RecordFile::rewrite(const QString& dosPath) {
    return file_.open(resolveForCreate(dosPath), HostFile::Mode::ReadWrite,
                      HostFile::Opening::CreateEmpty);
}

bool RecordFile::eof() const {
    return !file_.isOpen() || file_.position() >= file_.size();
}

qint64 RecordFile::recordCount() const {
    // Integer division drops the remainder: 300 bytes with a record size of 128 give 2.
    return file_.size() / recordSize_;
}

IoError RecordFile::seek(qint64 record) {
    if (record < 0)
        return ioDiskRead;
    return file_.seek(record * recordSize_);
}

IoError RecordFile::read(QByteArray& record) {
    QByteArray bytes;
    if (const IoError error = file_.read(recordSize_, bytes); error != ioOk)
        return error;
    // Reading at the very end yields no bytes and is reported here too.
    if (bytes.size() < recordSize_)
        return ioDiskRead;
    record = bytes;
    return ioOk;
}

IoError RecordFile::write(const QByteArray& record) {
    QByteArray bytes = record.left(recordSize_);
    // left() gives at most recordSize_ bytes, so the count is never negative; 5 bytes in a record
    // of 8 get 3 zeros.
    bytes.append(QByteArray(recordSize_ - bytes.size(), '\0'));
    return file_.write(bytes);
}

IoError RecordFile::close() {
    return file_.close();
}

} // namespace files
