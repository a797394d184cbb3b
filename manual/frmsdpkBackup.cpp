// Manual scheduling by class: backups of the database file and their restore.
#include "core/DatabaseFile.h"
#include "core/Session.h"
#include "manual/ManualWords.h"
#include "manual/frmsdpk.h"
#include "platform/Prompt.h"
#include <QDir>
#include <QFile>
#include <QListWidget>

namespace orv {

namespace {
using ManualWords::kTitle;

QString backupPath(const QString& name) { return QDir(Session::programFolder()).filePath(name); }

// The file name of a backup in the list; the entry's text also names its school.
QString backupFileOf(const QListWidgetItem* item) { return item->data(Qt::UserRole).toString(); }
} // namespace

void frmsdpk::readBackupList() {
    const QString chosen =
        File1->currentItem() && File1->currentItem()->isSelected() ? backupFileOf(File1->currentItem()) : QString();
    File1->clear();
    const QStringList names =
        QDir(Session::programFolder()).entryList({QStringLiteral("*.bak")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Backups of every school opened here share the folder: each entry says
    // whose it is, on a line of its own under the name, as the list is narrow.
    for (const QString& name : names) {
        const QString school = SchoolNameIn(backupPath(name));
        auto* item = new QListWidgetItem(school.isEmpty() ? name : name + u'\n' + school, File1);
        item->setData(Qt::UserRole, name);
        item->setToolTip(school.isEmpty() ? name : name + QStringLiteral("（") + school + QStringLiteral("）"));
    }
    const int again = names.indexOf(chosen);
    if (!chosen.isEmpty() && again >= 0)
        File1->setCurrentRow(again);
}

void frmsdpk::BackUpDatabase() {
    try {
        const QString name = orv::BackUpDatabase();
        Prompt::message(QStringLiteral("备份成功！文件名是") + name + QStringLiteral("！"), PromptIcon::Information,
                        kTitle);
        readBackupList();
    } catch (const FileMissing&) {
        Prompt::message(QStringLiteral("文件不存在！"), PromptIcon::Information, kTitle);
    } catch (const DbError& e) {
        Prompt::message(QStringLiteral("备份失败：") + e.message(), PromptIcon::Critical, kTitle);
    }
}

void frmsdpk::RestoreBackup() {
    const QListWidgetItem* item = File1->currentItem();
    if (!item || !item->isSelected()) {
        Prompt::message(QStringLiteral("请选择要恢复的文件！"), PromptIcon::Information, kTitle);
        return;
    }
    const QString name = backupFileOf(item);
    const QString path = backupPath(name);
    const QString safetyName = BackupName(QDateTime::currentDateTime(), Session::isDemoDatabase());
    const auto failed = [&](const QString& why) {
        Prompt::message(QStringLiteral("恢复失败：") + why + QStringLiteral("。原来的数据库没有改动。"),
                        PromptIcon::Critical, kTitle);
        readBackupList();
    };
    if (Prompt::question(QStringLiteral("是否真的恢复备份文件") + name + QStringLiteral("？"), PromptIcon::Question,
                         kTitle)) {
        if (const QString why = NotOurDatabase(path); !why.isEmpty())
            return failed(QDir::toNativeSeparators(path) + QStringLiteral(" 不是可用的课表数据库（") + why
                          + QStringLiteral("）"));
        if (Prompt::question(QStringLiteral("是否备份当前文件？"), PromptIcon::Question, kTitle)) {
            try {
                FileCopyEx(DatabaseFilePath(), UniqueFilePath(Session::programFolder(), safetyName));
            } catch (const DbError& e) {
                return failed(QStringLiteral("当前文件没能备份：") + e.message());
            }
        }
        try {
            ReplaceDatabaseFile(path, DatabaseFilePath());
        } catch (const DbError& e) {
            return failed(e.message());
        }
        chooseClass(List2);
    }
    readBackupList();
}

void frmsdpk::DeleteBackup() {
    const QListWidgetItem* item = File1->currentItem();
    if (!item || !item->isSelected()) {
        Prompt::message(QStringLiteral("请选择要删除的文件！"), PromptIcon::Information, kTitle);
    } else {
        const QString name = backupFileOf(item);
        if (Prompt::question(QStringLiteral("是否真的删除备份文件") + name + QStringLiteral("？"), PromptIcon::Question,
                             kTitle)) {
            QFile file(backupPath(name));
            if (!file.remove())
                Prompt::message(QStringLiteral("没能删除文件 ") + QDir::toNativeSeparators(file.fileName())
                                    + QStringLiteral("：") + file.errorString(),
                                PromptIcon::Critical, kTitle);
        }
    }
    readBackupList();
}

} // namespace orv
