/*
 * Builds a dialog that exports the database to a `.bak` file or imports one, as set once from the
 * main window's `drdc`. A value of −1 means export; any other value, or no main window, means
 * import. `openFolder` sets `m_folder`, shows it and refills both lists; `refreshFiles` relists
 * the backups. `chosenFile` joins `m_folder` with the name in `Text1`. After each copy through
 * DatabaseCopy the file list is refreshed.
 */
#include "app/imports/frmdrdc.h"
#include "app/orvane.h"
#include "core/DatabaseFile.h"
#include "core/Session.h"
#include "exchange/DatabaseCopy.h"
#include "platform/Prompt.h"
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace orv {

frmdrdc::frmdrdc() {
    setObjectName(QStringLiteral("frmdrdc"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const orvane* w = orvane::instance();
    // Without a main window the dialog is in import mode.
    m_export = w && w->drdc == -1;
    setWindowTitle(m_export ? QStringLiteral("课表导出") : QStringLiteral("课表导入"));
    Frame1 = new QGroupBox(m_export ? QStringLiteral("选择位置") : QStringLiteral("选择文件"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Drive1 = new QComboBox(Frame1);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    // Each item carries its root path as data, so `findData` can find a drive by root.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        Drive1->addItem(v.rootPath(), v.rootPath());
    Dir1 = new QListWidget(Frame1);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new QListWidget(Frame1);
    File1->setObjectName(QStringLiteral("File1"));
    // The folder the lists show, in full: the drive box and the lists name only its parts.
    FolderPath = new QLineEdit(Frame1);
    FolderPath->setObjectName(QStringLiteral("FolderPath"));
    FolderPath->setReadOnly(true);
    auto* folderLabel = new QLabel(QStringLiteral("文件夹："), Frame1);
    folderLabel->setBuddy(FolderPath);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(FolderPath);
    auto* grid = new QGridLayout(Frame1);
    grid->addLayout(folderRow, 0, 0, 1, 2);
    grid->addWidget(Drive1, 1, 0);
    grid->addWidget(Dir1, 2, 0);
    grid->addWidget(File1, 1, 1, 2, 1);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("导出"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3 = new QPushButton(QStringLiteral("导入"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2 = new QPushButton(QStringLiteral("返回"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1->setVisible(m_export);
    Command3->setVisible(!m_export);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    auto* col = new QVBoxLayout(this);
    col->addWidget(Frame1);
    col->addWidget(Text1);
    col->addLayout(buttons);
    resize(520, 380);

    // If the program folder cannot be opened, `m_folder` stays empty. `findData` returning −1 then
    // leaves the drive box with no selection.
    openFolder(Session::programFolder());
    const int drive = Drive1->findData(QStorageInfo(Session::programFolder()).rootPath());
    Drive1->setCurrentIndex(drive);
    if (m_export) {
        // Export proposes a backup name from the current time. Selecting it lets typing replace
        // it.
        Text1->setText(BackupName(QDateTime::currentDateTime(), false));
        Text1->selectAll();
    }
    // `activated` fires only on a user's pick, so `setCurrentIndex` inside `driveChanged` does not
    // call it again.
    connect(Drive1, &QComboBox::activated, this, &frmdrdc::driveChanged);
    connect(Dir1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { openFolder(QDir(m_folder).absoluteFilePath(item->text())); });
    // Clicking a file copies only its name; `chosenFile` adds the folder.
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Text1->setText(item->text()); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1, &QPushButton::clicked, this, [this] {
        // The list is relisted so a newly written backup appears.
        DatabaseCopy::exportTo(chosenFile());
        refreshFiles();
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        DatabaseCopy::importFrom(chosenFile());
        refreshFiles();
    });
}

QString frmdrdc::chosenFile() const {
    // With `m_folder` "/data" and "a.bak" typed, the result is "/data/a.bak". An absolute path
    // typed into `Text1` is returned unchanged by `QDir::filePath`.
    return Text1->text().isEmpty() ? QString() : QDir(m_folder).filePath(Text1->text());
}

bool frmdrdc::openFolder(const QString& folder) {
    const QDir dir(folder);
    // It returns before any state changes, so on failure the lists still show the previous folder.
    if (!dir.exists() || !dir.isReadable())
        return false;
    // `canonicalPath` resolves ".." and links, so opening "/data/x/.." stores "/data".
    m_folder = dir.canonicalPath();
    FolderPath->setText(QDir::toNativeSeparators(m_folder));
    Dir1->clear();
    // ".." is offered everywhere except at a drive's root.
    if (!dir.isRoot())
        Dir1->addItem(QStringLiteral(".."));
    // Subfolders are listed without "." and "..", sorted by name ignoring case.
    Dir1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    refreshFiles();
    return true;
}

void frmdrdc::refreshFiles() {
    File1->clear();
    // Only files matching `*.bak` are listed, case-insensitively sorted.
    File1->addItems(QDir(m_folder).entryList({QStringLiteral("*.bak")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void frmdrdc::driveChanged(int index) {
    const QString root = Drive1->itemData(index).toString();
    // A drive that is ready can still have an unreadable root, so `openFolder` must also succeed.
    if (QStorageInfo(root).isReady() && openFolder(root))
        return;
    Prompt::message(QStringLiteral("设备不可用！"), PromptIcon::Information, QStringLiteral("orvane"));
    // After a failed switch `m_folder` is unchanged, so the box returns to the drive of the folder
    // still shown.
    Drive1->setCurrentIndex(Drive1->findData(QStorageInfo(m_folder).rootPath()));
}

} // namespace orv
