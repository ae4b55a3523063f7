#pragma once

#include "platform/files/Dos.h"
#include "platform/files/HostFile.h"

#include <QByteArray>
#include <QString>

namespace files {

// A text file by DOS path: cp1252 on disk, CR LF written, CR LF or LF read (a CR that no LF
// follows is part of the line). Opening an open file closes it first, as the old run time did.
class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    IoError reset(const QString& dosPath);   // open for reading
    IoError rewrite(const QString& dosPath); // create or empty, for writing
    IoError append(const QString& dosPath);  // open an existing file for writing at its end

    bool isOpen() const { return file_.isOpen(); }
    // True also when the file is not open or a read has failed; readLine then tells why. A
    // failed read sticks: every later readLine returns its error.
    bool eof();
    // The next line without its line end. At the end of the file the line is empty and the
    // result ioOk, as the old run time read past the end of a text file.
    IoError readLine(QString& line);
    IoError write(const QString& text);
    IoError writeLine(const QString& line);
    IoError close();

private:
    // Makes sure the buffer holds at least one byte unless the file has ended.
    IoError fill();
    void forgetBuffer();

    HostFile file_;
    QByteArray buffer_;
    qsizetype next_ = 0;
    IoError failure_ = ioOk;
};

// A file of fixed-size records by DOS path.
class RecordFile {
public:
    enum class Access { ReadWrite, ReadOnly };

    explicit RecordFile(int recordSize);
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Open an existing file; the old run time opened for reading and writing, which a
    // read-only file refuses with ioAccessDenied, so readers that only read say so.
    IoError reset(const QString& dosPath, Access access = Access::ReadWrite);
    IoError rewrite(const QString& dosPath); // create or empty, for reading and writing
    bool isOpen() const { return file_.isOpen(); }
    bool eof() const;
    // Whole records in the file; a short last record does not count.
    qint64 recordCount() const;
    // Moves to a record, counted from 0; past the end is allowed, as for writing.
    IoError seek(qint64 record);
    // A short last record is ioDiskRead, as the old run time reported it; `record` is then
    // left as it was.
    IoError read(QByteArray& record);
    // Writes one record: `record` cut or filled with zero bytes to the record size.
    IoError write(const QByteArray& record);
    IoError close();

private:
    int recordSize_;
    HostFile file_;
};

} // namespace files
