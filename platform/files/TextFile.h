#pragma once

#include "platform/files/Dos.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace files {

// A text file by DOS path: cp1252 on disk, CR LF written, CR LF or LF read.
class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    IoError reset(const QString& dosPath);   // open for reading
    IoError rewrite(const QString& dosPath); // create or empty, for writing
    IoError append(const QString& dosPath);  // open an existing file for writing at its end

    bool isOpen() const { return file_ != nullptr; }
    bool eof() const;
    IoError readLine(QString& line);
    IoError write(const QString& text);
    IoError writeLine(const QString& line);
    IoError close();

private:
    IoError openHost(const HostPath& host, QIODevice::OpenMode mode);
    std::unique_ptr<QFile> file_;
    bool reading_ = false;
};

// A file of fixed-size records by DOS path.
class RecordFile {
public:
    explicit RecordFile(int recordSize) : recordSize_(recordSize) {}
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    IoError reset(const QString& dosPath);   // open for reading and writing
    IoError rewrite(const QString& dosPath); // create or empty
    bool isOpen() const { return file_ != nullptr; }
    bool eof() const;
    qint64 recordCount() const;
    IoError seek(qint64 record);
    // A short last record is ioDiskRead, as the old run time reported it.
    IoError read(QByteArray& record);
    IoError write(const QByteArray& record);
    IoError close();

private:
    int recordSize_;
    std::unique_ptr<QFile> file_;
};

} // namespace files
