#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>

namespace zmodem {

// A received file's name as the download folder stores it: the last path component only,
// letters, digits, "-", "_" and "." kept, every other character "_", no leading or trailing
// dots, at most 64 characters, then as the files layer stores a new name (upper case) and
// one the old file system accepts; "DOWNLOAD" when nothing is left.
QString safeFileName(QByteArrayView sentName);

// A file being received, inside the download folder and nowhere else: created without
// following symbolic links and without execute permission. It never changes a file that a
// download did not create: until its last byte has come it lives under its name followed by
// partSuffix, and only such a part that is shorter than the offer may be continued, once its
// bytes have been shown to be the start of the offered file. Every other existing file
// stays as it is; a name that equals one in any letter case is taken, and the download gets
// the next free one (NAME_1.EXT, NAME_2.EXT, ...).
class SafeFile {
public:
    static const QString partSuffix;

    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // A fresh part of a free name, or a part of an interrupted download to be checked
    // (size() above 0). Null with *error set when no file can be created.
    static std::unique_ptr<SafeFile> open(const QString& folder, QByteArrayView sentName,
                                          std::int64_t offeredSize, QString* error);

    // The name the file will have when complete.
    QString name() const { return name_; }
    // The bytes in the file: where the download goes on.
    std::int64_t size() const { return size_; }
    // The CRC-32 of the bytes in the file; false when they cannot be read.
    bool contentsCheck(std::uint32_t* crc) const;
    // The part is not the start of this download: it stays, and the download starts
    // afresh under the next free name.
    bool startAfresh(QString* error);
    bool write(QByteArrayView data);
    // The last byte has come: the part takes its name, or the next free one.
    bool complete(QString* error);

private:
    SafeFile(int folder, QString baseName, int number);
    bool choose(std::int64_t offeredSize, bool mayContinue, QString* error);
    bool taken(const QString& name) const;
    bool flush();

    int folder_;
    QString baseName_;
    int number_;
    int fd_ = -1;
    QString name_;
    QString part_; // the part's name in the folder
    std::int64_t size_ = 0;
    QByteArray pending_; // received, not yet written
};

} // namespace zmodem
