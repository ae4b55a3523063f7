#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>

namespace zmodem {

// A received file's name as the download folder stores it: the last path component only,
// letters, digits, "-", "_" and "." kept, every other character "_", no leading dots, at
// most 64 characters; "DOWNLOAD" when nothing is left.
QString safeFileName(QByteArrayView sentName);

// A file being received, inside the download folder and nowhere else: created without
// following symbolic links and without execute permission.
class SafeFile {
public:
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // A file of the safe name that is shorter than `offeredSize` is continued; one that is
    // not (or not a plain file) stays as it is and the download gets a name of its own.
    // Null with *error set when no file can be created.
    static std::unique_ptr<SafeFile> open(const QString& folder, QByteArrayView sentName,
                                          std::int64_t offeredSize, QString* error);

    QString name() const { return name_; }
    // The bytes in the file: where the download goes on.
    std::int64_t size() const { return size_; }
    bool write(QByteArrayView data);

private:
    SafeFile(int fd, QString name, std::int64_t size);

    int fd_;
    QString name_;
    std::int64_t size_;
};

} // namespace zmodem
