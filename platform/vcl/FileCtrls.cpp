/*
 * Provides the linked controls for picking a file by DOS path: drive box, folder tree, file list
 * and filter box. A choice runs down the chain: the drive box moves the folder tree, which changes
 * the current folder through the files layer and passes it to its label and the file list, and
 * that list fills the file-name edit. The filter box only sets the file list's mask. Tree and file
 * list each keep their own folder, and they read the disk again whenever they are shown, since
 * folders and drives may have changed meanwhile.
 */
#include "platform/vcl/FileCtrls.h"

#include "platform/files/Dos.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vcl {
namespace {

// Each entry of the folder tree carries its full DOS path and its depth under these roles; opening
// and indenting rely on them and not on the entry's text.
constexpr int pathRole = Qt::UserRole;
constexpr int levelRole = Qt::UserRole + 1;
constexpr int indentStep = 12;

bool sameChar(QChar a, QChar b) {
    return a.toCaseFolded() == b.toCaseFolded();
}

// '*' stands for any run of characters, '?' for any one character.
bool matchesPattern(QStringView name, QStringView pattern) {
    // starAt is the last star met, resumeAt the place in the name from which the text after that
    // star is being tried. For "aab" and "*ab", "ab" fails at 0 on the second "a", the search goes
    // back with resumeAt 1, and "ab" then matches to the end.
    qsizetype n = 0, p = 0, starAt = -1, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || sameChar(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left over at the end match an empty rest.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

QStringList sortedNames(QStringList names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in case, which a host folder may hold side by side, still get a
        // fixed order.
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

// The names a list offers of a host folder, as DOS paths show them: no hidden entries, and
// of the files only those the old file system could have opened; a folder of any name can
// be entered.
QStringList usableNames(const QString& dosFolder, QDir::Filters kind) {
    // A folder that cannot be resolved gives an empty list, not an error.
    const files::HostPath host = files::resolveExisting(dosFolder);
    if (!host.ok())
        return {};
    QStringList names;
    for (const QString& name : QDir(host.path).entryList(kind | QDir::NoDotAndDotDot))
        names.append(files::shownName(name));
    if (kind == QDir::Files)
        names.removeIf([](const QString& name) { return !files::validDosName(name); });
    return sortedNames(names);
}

QString joinPath(const QString& folder, const QString& name) {
    // Only a root such as "C:\" ends with the separator already.
    return folder.endsWith('\\') ? folder + name : folder + '\\' + name;
}

// "C:\A\B" gives "C:\A", and "C:\A" gives "C:\" with its backslash, because the cut lies at 2. A
// root comes back unchanged, by which enterableFolder knows that it has reached the top.
QString parentPath(const QString& folder) {
    const qsizetype cut = folder.lastIndexOf('\\');
    if (cut < 0 || folder.endsWith('\\'))
        return folder;
    return cut == 2 ? folder.left(3) : folder.left(cut);
}

// Indents each entry by its level, as the old directory list drew its tree.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // Only the left edge moves, so the entry still ends at the row's right edge.
        indented.rect.adjust(indentOf(index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The indent counts towards the width too; otherwise the list would reckon deep entries
        // narrower than they are drawn.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indentOf(index), 0);
    }

private:
    static int indentOf(const QModelIndex& index) {
        return index.data(levelRole).toInt() * indentStep;
    }
};

// Keeps a folder label's shown text fitted to its width when the label is resized.
class LabelFitter : public QObject {
public:
    LabelFitter(TLabel* label) : QObject(label), label_(label) { label->installEventFilter(this); }
    void fit() {
        const QString whole = label_->Caption();
        const QString shown = MinimizeName(whole, label_->fontMetrics(), label_->width());
        // Goes around SetCaption on purpose: Caption() keeps the whole path, from which a widened
        // label can show more again.
        label_->setText(shown);
        label_->setToolTip(shown == whole ? QString() : whole);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            fit();
        return false;
    }

private:
    TLabel* label_;
};

} // namespace

// A mask may hold several patterns, as in "*.txt; *.doc", and one match is enough. An empty mask
// matches nothing.
bool MatchesMask(const QString& name, const QString& mask) {
    const QStringList patterns = mask.split(';', Qt::SkipEmptyParts);
    return std::any_of(patterns.begin(), patterns.end(), [&name](const QString& raw) {
        const QString pattern = raw.trimmed();
        // Taken by itself because it also has to match names without a dot, which the plain
        // comparison would refuse.
        return pattern == "*.*" || matchesPattern(name, pattern);
    });
}

// Drops leading folders one at a time until the rest fits: "C:\A\B\C" is tried as "C:\...\B\C",
// then as "C:\...\C". If even the last form is too wide it is returned all the same, and a path
// with a single part stays whole.
QString MinimizeName(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width || path.size() <= 3)
        return path;
    const QString drive = path.left(2);
    const QStringList parts = path.mid(3).split('\\', Qt::SkipEmptyParts);
    for (qsizetype first = 1; first < parts.size(); ++first) {
        const QString shortened = drive + "\\...\\" + parts.mid(first).join('\\');
        if (metrics.horizontalAdvance(shortened) <= width)
            return shortened;
    }
    return parts.size() > 1 ? drive + "\\...\\" + parts.last() : path;
}

// ---------------------------------------------------------------------------------------------

TDriveComboBox::TDriveComboBox(QWidget* parent, const QString& name)
    : QComboBox(parent), drive_(files::currentDrive()) {
    setObjectName(name);
    fillDrives();
    // activated comes only from the user's pick, so selecting an entry by code does not call
    // SetDrive again.
    connect(this, &QComboBox::activated, this,
            [this](int index) { SetDrive(itemData(index).toChar()); });
}

void TDriveComboBox::fillDrives() {
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    clear();
    for (const QString& letter : files::drives()) {
        const QString hostFolder = files::driveRoot(letter[0]);
        addItem(icon, entryText(letter[0], hostFolder), letter[0]);
        setItemData(count() - 1, hostFolder, Qt::ToolTipRole);
    }
    // clear() dropped the selection. If the drive is no longer listed, the search gives -1 and
    // nothing is selected.
    selectShownDrive();
}

// "C: [UMAIL]": the name of the drive's host folder stands where the old list showed the
// volume label, shortened in the middle to what the box shows; the whole folder is the
// entry's tool tip.
QString TDriveComboBox::entryText(QChar letter, const QString& hostFolder) const {
    // The root folder has no file name of its own, so its path is shown.
    const QString name = hostFolder == "/" ? hostFolder : QFileInfo(hostFolder).fileName();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The text shares the edit field with the icon and a gap: a field 140 wide with an icon of 16
    // leaves 120, and if "C: []" takes 30 of that, the name is cut to 90.
    const int room =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .width() -
        iconSize().width() - 4;
    const QString frame = QString(letter) + ": []";
    const int nameRoom = room - fontMetrics().horizontalAdvance(frame);
    return QString(letter) + ": [" + fontMetrics().elidedText(name, Qt::ElideMiddle, nameRoom) +
           "]";
}

void TDriveComboBox::selectShownDrive() {
    setCurrentIndex(findData(drive_));
}

void TDriveComboBox::SetDrive(QChar drive) {
    drive = drive.toUpper();
    // With nothing selected, as when the drive was missing from the list, the change is attempted
    // even for the same letter.
    if (drive == drive_ && currentIndex() >= 0)
        return;
    // A linked folder list makes the change itself, and its drive afterwards tells whether that
    // worked; without one, the files layer is asked directly.
    const bool moved = dirList_ ? (dirList_->SetDrive(drive), dirList_->Drive() == drive)
                                : files::changeDrive(drive) == files::ioOk;
    if (!moved) {
        // The user's pick has already moved the box's selection, so the refill puts it back on the
        // old drive and also drops drives that are gone.
        fillDrives();
        return;
    }
    drive_ = drive;
    selectShownDrive();
    runHandler(OnChange, this);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
    dirList_ = list;
}

// The directory list may have left a drive that is gone; the box shows where it went.
void TDriveComboBox::showEvent(QShowEvent* event) {
    if (dirList_) {
        // Has to come before the drive is read, since it may move the list to another one.
        dirList_->Update();
        drive_ = dirList_->Drive();
    }
    fillDrives();
    QComboBox::showEvent(event);
}

// ---------------------------------------------------------------------------------------------

TDirectoryListBox::TDirectoryListBox(QWidget* parent, const QString& name)
    : QListWidget(parent), directory_(files::currentDirectory()) {
    setObjectName(name);
    setItemDelegate(new IndentDelegate(this));
    fillList();
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenItem(row(item)); });
}

QString TDirectoryListBox::ItemPath(int row) const {
    const QListWidgetItem* entry = item(row);
    // A row that does not exist, such as -1 without a current entry, gives an empty path, which
    // OpenItem ignores.
    return entry ? entry->data(pathRole).toString() : QString();
}

// Lists the way from the root down to the open folder, then its subfolders. For "C:\A\B" holding
// "X" the rows are "C:\" at level 0, "A" at 1, "B" at 2 and "X" at 3.
void TDirectoryListBox::fillList() {
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto add = [this](const QIcon& icon, const QString& text, const QString& path,
                            int level) {
        auto* entry = new QListWidgetItem(icon, text, this);
        entry->setData(pathRole, path);
        entry->setData(levelRole, level);
    };
    clear();
    if (directory_.isEmpty())
        return;
    QString path = directory_.left(3);
    add(open, path, path, 0);
    int level = 0;
    for (const QString& part : directory_.mid(3).split('\\', Qt::SkipEmptyParts)) {
        path = joinPath(path, part);
        add(open, part, path, ++level);
    }
    // Done before the subfolders are added, while the last row is still the open folder.
    setCurrentRow(count() - 1);
    for (const QString& name : usableNames(directory_, QDir::Dirs))
        add(closed, name, joinPath(directory_, name), level + 1);
}

bool TDirectoryListBox::SetDirectory(const QString& dosPath) {
    if (files::changeDirectory(dosPath) != files::ioOk) {
        // A failed change keeps the old folder; refilling re-reads its subfolders and moves the
        // choice back to it. Neither the label nor the handler hears of it.
        fillList();
        return false;
    }
    // Read back from the files layer, so the list holds that layer's form of the path and not the
    // caller's.
    directory_ = files::currentDirectory();
    fillList();
    change();
    return true;
}

void TDirectoryListBox::SetDrive(QChar drive) {
    if (drive.toUpper() == Drive().toUpper())
        return;
    const QString root = QString(drive.toUpper()) + ":\\";
    const QString current = files::currentDirectoryOfDrive(drive);
    // The drive's own current folder is tried first, then its root. If neither can be entered, the
    // list stays where it was, which the drive box checks for.
    if (current.isEmpty() || !SetDirectory(current))
        SetDirectory(root);
}

void TDirectoryListBox::SetDirLabel(TLabel* label) {
    dirLabel_ = label;
    if (label) {
        // The label keeps its width and shows the path shortened to it.
        label->SetAutoSize(false);
        new LabelFitter(label);
    }
    updateDirLabel();
}

void TDirectoryListBox::SetFileList(TFileListBox* list) {
    fileList_ = list;
    if (list)
        list->SetDirectory(directory_);
}

void TDirectoryListBox::OpenItem(int row) {
    const QString path = ItemPath(row);
    if (!path.isEmpty())
        SetDirectory(path);
}

void TDirectoryListBox::updateDirLabel() {
    if (!dirLabel_)
        return;
    // Puts in the whole path first; the fitter then shortens what is shown.
    dirLabel_->SetCaption(directory_);
    if (auto* fitter = dirLabel_->findChild<LabelFitter*>(QString(), Qt::FindDirectChildrenOnly))
        fitter->fit();
}

// The label and the file list follow before the handler runs, so OnChange finds all of them in the
// new folder.
void TDirectoryListBox::change() {
    updateDirLabel();
    if (fileList_)
        fileList_->SetDirectory(directory_);
    runHandler(OnChange, this);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenItem(currentRow());
        // Not passed on, so Enter opens the folder without reaching the window as well.
        return;
    }
    QListWidget::keyPressEvent(event);
}

// The folder the list can show now: its own, else the nearest parent that can be entered,
// else, when its drive is gone, the current folder of a drive that exists.
QString TDirectoryListBox::enterableFolder() const {
    const auto enterable = [](const QString& folder) {
        // The test is the change itself: a folder that passes has become the current one, so the
        // caller gets a folder that is already entered.
        return !folder.isEmpty() && files::changeDirectory(folder) == files::ioOk;
    };
    // If "C:\A\B" has gone, "C:\A" and then "C:\" are tried; at the root the parent equals the
    // folder and the loop ends.
    for (QString folder = directory_;; folder = parentPath(folder)) {
        if (enterable(folder))
            return folder;
        if (parentPath(folder) == folder)
            break;
    }
    if (enterable(files::currentDirectory()))
        return files::currentDirectory();
    for (const QString& drive : files::drives()) {
        if (const QString folder = files::currentDirectoryOfDrive(drive[0]); enterable(folder))
            return folder;
    }
    // Nothing can be entered, so the old folder stays and Update merely refills the list.
    return directory_;
}

// Names taken from the lists resolve against the folder they show, so showing the list makes
// that folder current again after another window moved elsewhere.
void TDirectoryListBox::Update() {
    const QString folder = enterableFolder();
    // Only a real move runs the change handler; otherwise the subfolders are just read again.
    if (folder != directory_)
        SetDirectory(folder);
    else
        fillList();
}

void TDirectoryListBox::showEvent(QShowEvent* event) {
    Update();
    QListWidget::showEvent(event);
}

// ---------------------------------------------------------------------------------------------

TFileListBox::TFileListBox(QWidget* parent, const QString& name)
    : QListWidget(parent), directory_(files::currentDirectory()) {
    setObjectName(name);
    setSelectionMode(QAbstractItemView::SingleSelection);
    fill(readNames());
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        // Filling and clearing by code change the selection too, and must not count as a user's
        // choice.
        if (!fillingByCode_)
            userSelected();
    });
    connect(this, &QListWidget::itemClicked, this, [this] {
        // A click on the file that is selected already selects nothing new, yet it is a click.
        if (!selectedByMouse_)
            runHandler(OnClick, this);
        selectedByMouse_ = false;
    });
}

QStringList TFileListBox::readNames() const {
    QStringList names = usableNames(directory_, QDir::Files);
    names.removeIf([this](const QString& name) { return !MatchesMask(name, mask_); });
    return names;
}

void TFileListBox::fill(const QStringList& names) {
    // Read before clear() drops it. The same file is selected again if it is still listed; if not,
    // nothing is selected, and the caller has to tell the edit.
    const QString selected = FileName();
    fillingByCode_ = true;
    clear();
    addItems(names);
    const auto kept = findItems(selected, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (!selected.isEmpty() && !kept.isEmpty())
        kept.front()->setSelected(true);
    fillingByCode_ = false;
}

QString TFileListBox::FileName() const {
    const auto selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

bool TFileListBox::SetDirectory(const QString& dosPath) {
    // For the folder already shown only the differences on disk matter, so the selection can stay
    // and no handler runs if the files are the same.
    if (dosPath.compare(directory_, Qt::CaseInsensitive) == 0) {
        Update();
        return true;
    }
    if (files::changeDirectory(dosPath) != files::ioOk)
        return false;
    directory_ = files::currentDirectory();
    refill();
    return true;
}

void TFileListBox::SetMask(const QString& mask) {
    mask_ = mask;
    refill();
}

// A new folder or mask starts without a selection; dropping the old one is no user's choice.
void TFileListBox::refill() {
    // Emptied ahead of fill, which would otherwise select a file of the same name in the new
    // folder.
    fillingByCode_ = true;
    clearSelection();
    fillingByCode_ = false;
    fill(readNames());
    change();
}

void TFileListBox::SetFileEdit(TEdit* edit) {
    fileEdit_ = edit;
    showFileNameInEdit();
}

void TFileListBox::Update() {
    QStringList shown;
    for (int row = 0; row < count(); ++row)
        shown << item(row)->text();
    const QStringList names = readNames();
    // With the same files the list is left untouched, which keeps its selection and spares
    // OnChange.
    if (names == shown)
        return;
    const QString selected = FileName();
    fill(names);
    // A name typed into the file-name edit stays while the choice stays.
    if (FileName() != selected)
        showFileNameInEdit();
    // Runs for any difference in the files, even when the selected one stayed.
    runHandler(OnChange, this);
}

void TFileListBox::showFileNameInEdit() {
    if (fileEdit_) {
        const QString name = FileName();
        // Without a selection the edit shows the mask, for instance "*.txt".
        fileEdit_->SetText(name.isEmpty() ? mask_ : name);
    }
}

void TFileListBox::change() {
    showFileNameInEdit();
    runHandler(OnChange, this);
}

void TFileListBox::userSelected() {
    // pressing_ is up only while a mouse press is being handled, so this tells a choice by mouse
    // from one by key. Both run OnChange and then OnClick, but only the mouse is followed by a
    // click signal that must be held back.
    selectedByMouse_ = pressing_;
    change();
    runHandler(OnClick, this);
}

// As in the old single-choice list, a click or key moves the choice but never clears it.
QItemSelectionModel::SelectionFlags TFileListBox::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    const auto command = QListWidget::selectionCommand(index, event);
    // An invalid index is a click on the empty area, and Deselect or Toggle is what a click with
    // Ctrl can ask for; each would otherwise leave the list without a choice.
    if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect) ||
        command.testFlag(QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void TFileListBox::mousePressEvent(QMouseEvent* event) {
    pressing_ = true;
    QListWidget::mousePressEvent(event);
    pressing_ = false;
}

// A press that chose a file and ended elsewhere was no click; the next click on it is one.
void TFileListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    // Cleared after the base class has emitted the click, which still needs the flag.
    selectedByMouse_ = false;
}

void TFileListBox::showEvent(QShowEvent* event) {
    Update();
    QListWidget::showEvent(event);
}

// ---------------------------------------------------------------------------------------------

TFilterComboBox::TFilterComboBox(QWidget* parent, const QString& name) : QComboBox(parent) {
    setObjectName(name);
    connect(this, &QComboBox::activated, this, [this] {
        if (fileList_)
            fileList_->SetMask(Mask());
        runHandler(OnChange, this);
    });
}

void TFilterComboBox::SetFilter(const QString& filter) {
    clear();
    const QStringList parts = filter.split('|');
    // Parts go in pairs of description and mask: "Text|*.txt|All|*.*" gives two entries, and a
    // last description without a mask is dropped. The file list is not told here; its mask changes
    // with SetFileList or a pick by the user.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        addItem(parts[i], parts[i + 1]);
    setCurrentIndex(count() > 0 ? 0 : -1);
}

QString TFilterComboBox::Mask() const {
    return currentIndex() >= 0 ? currentData().toString() : QStringLiteral("*.*");
}

void TFilterComboBox::SetFileList(TFileListBox* list) {
    fileList_ = list;
    // A box without entries leaves the list's own mask as it is.
    if (list && count() > 0)
        list->SetMask(Mask());
}

} // namespace vcl
