#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Types.h"

#include <QComboBox>
#include <QListWidget>

// The drive, directory, file and filter lists of the old file dialogs, linked the old way:
// the drive box moves the directory list, the directory list moves the file list and keeps
// its folder label, the filter box sets the file list's mask. Moving through them makes the
// shown drive and folder the program's current ones, and they stay so.
namespace vcl {

class TDirectoryListBox;
class TFileListBox;

// Whether a file name matches a DOS mask such as "*.*", "*.SMS" or "A?.TXT;*.DOC", ignoring
// letter case; "*.*" also matches names without an extension.
bool MatchesMask(const QString& name, const QString& mask);

// A folder path shortened in the middle ("C:\...\NETSCAPE\PROGRAM") to fit a width.
QString MinimizeName(const QString& path, const QFontMetrics& metrics, int width);

// The drives of the devices folder; choosing one moves the linked directory list to that
// drive's current folder before the change handler runs.
class TDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    TDriveComboBox(QWidget* parent, const QString& name);
    QChar Drive() const { return drive_; }
    void SetDrive(QChar drive);
    void SetDirList(TDirectoryListBox* list);

    TNotifyEvent OnChange;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillDrives();
    QString entryText(QChar letter, const QString& hostFolder) const;
    void selectShownDrive();

    QChar drive_;
    TDirectoryListBox* dirList_ = nullptr;
};

// The path from the drive root down to the current folder, then that folder's subfolders.
// A double click or Enter on an entry opens it; the list then makes it the current folder,
// moves its file list, sets its folder label and runs its change handler, in this order.
class TDirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    TDirectoryListBox(QWidget* parent, const QString& name);
    // The current folder as a DOS path ("C:\UMAIL", "C:\" for a root).
    QString Directory() const { return directory_; }
    // False when the folder cannot be entered; the list then stays where it was.
    bool SetDirectory(const QString& dosPath);
    QChar Drive() const { return directory_.isEmpty() ? QChar() : directory_.front(); }
    // Moves to the drive's current folder, or its root when that is gone.
    void SetDrive(QChar drive);
    // The label's caption is the whole path; only what it shows is shortened to its width.
    void SetDirLabel(TLabel* label);
    void SetFileList(TFileListBox* list);
    // Opens the entry, as a double click on it does.
    void OpenItem(int row);
    // The DOS path an entry stands for.
    QString ItemPath(int row) const;
    // Reads the folder again and makes it current; a folder or drive that is gone gives way
    // to the nearest one that can be entered.
    void Update();

    TNotifyEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString enterableFolder() const;
    void fillList();
    void updateDirLabel();
    void change();

    QString directory_;
    TLabel* dirLabel_ = nullptr;
    TFileListBox* fileList_ = nullptr;
};

// The files of a folder that match its mask. Its change handler runs after the content or the
// selection changed, once the file-name edit shows the selected name (or the mask while none
// is selected); a selection by the user then runs the click handler.
class TFileListBox : public QListWidget {
    Q_OBJECT
public:
    TFileListBox(QWidget* parent, const QString& name);
    QString Directory() const { return directory_; }
    bool SetDirectory(const QString& dosPath);
    QString Mask() const { return mask_; }
    void SetMask(const QString& mask);
    // The selected file's name as listed, without the folder; empty while none is selected.
    QString FileName() const;
    void SetFileEdit(TEdit* edit);
    // Reads the folder again; the change handler runs when the content differs. The file-name
    // edit is set again only when the selected file went away.
    void Update();

    TNotifyEvent OnChange;
    TNotifyEvent OnClick;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QStringList readNames() const;
    void fill(const QStringList& names);
    void refill();
    void showFileNameInEdit();
    void change();
    void userSelected();

    QString directory_;
    QString mask_ = "*.*";
    TEdit* fileEdit_ = nullptr;
    bool fillingByCode_ = false;
    bool pressing_ = false;
    bool selectedByMouse_ = false;
};

// File types as "shown text|mask|shown text|mask"; choosing one sets the file list's mask.
class TFilterComboBox : public QComboBox {
    Q_OBJECT
public:
    TFilterComboBox(QWidget* parent, const QString& name);
    void SetFilter(const QString& filter);
    QString Mask() const;
    void SetFileList(TFileListBox* list);

    TNotifyEvent OnChange;

private:
    TFileListBox* fileList_ = nullptr;
};

} // namespace vcl
