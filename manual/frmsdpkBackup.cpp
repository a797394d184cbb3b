// Manual scheduling by class: backups of the database file and their restore.
#include "core/DatabaseFile.h"
#include "core/RestoreQuestion.h"
#include "core/Session.h"
#include "manual/ManualWords.h"
#include "manual/frmsdpk.h"
#include "platform/Prompt.h"
#include <QDateTime>
#include <QDir>
#include <QStyle>
#include <QTextLayout>
#include <QFile>
#include <QBoxLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace orv {

namespace {
using ManualWords::kTitle;

QString backupPath(const QString& name) { return QDir(Session::programFolder()).filePath(name); }

// The file name of a backup in the list; the entry's text also names its school.
QString backupFileOf(const QListWidgetItem* item) { return item->data(Qt::UserRole).toString(); }
constexpr int kSchoolRole = Qt::UserRole + 1;

// `text` in lines no wider than `width` at `font`, broken between words
// where it has them, else between characters.
QString wrappedInto(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines.join(u'\n');
}

// The room an entry of the list takes beside its text.
int itemMargin(const QListWidget* list) {
    return 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 1;
}
} // namespace

void frmsdpk::stackBackupFrame() {
    auto* backups = static_cast<QBoxLayout*>(Frame12->layout());
    backups->setDirection(QBoxLayout::TopToBottom);
    static_cast<QBoxLayout*>(backups->itemAt(1)->layout())->setDirection(QBoxLayout::LeftToRight);
    for (QPushButton* b : {Command14, Command11, Command12})
        narrowToText(b);
}

void frmsdpk::wrapBackupEntries() {
    // Each file name on a line of its own, whole; the school's name on lines
    // of their own under it, as many as it needs at the list's width.
    const int width = File1->viewport()->width() - itemMargin(File1);
    for (int i = 0; i < File1->count(); ++i) {
        QListWidgetItem* item = File1->item(i);
        const QString school = item->data(kSchoolRole).toString();
        QString text = backupFileOf(item);
        if (!school.isEmpty())
            text += u'\n' + wrappedInto(school, File1->font(), width);
        item->setText(text);
    }
}

void frmsdpk::readBackupList() {
    const QString chosen =
        File1->currentItem() && File1->currentItem()->isSelected() ? backupFileOf(File1->currentItem()) : QString();
    File1->clear();
    const QStringList names =
        QDir(Session::programFolder()).entryList({QStringLiteral("*.bak")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Backups of every school opened here share the folder: each entry says
    // whose it is (wrapBackupEntries adds the school under the name).
    const QFontMetrics metrics(File1->font());
    int widest = 0;
    for (const QString& name : names) {
        const QString school = SchoolNameIn(backupPath(name));
        auto* item = new QListWidgetItem(name, File1);
        item->setData(Qt::UserRole, name);
        item->setData(kSchoolRole, school);
        item->setToolTip(school.isEmpty() ? name : name + QStringLiteral("（") + school + QStringLiteral("）"));
        widest = std::max(widest, metrics.horizontalAdvance(name));
    }
    // The list as wide as the names of its files need, each on a line of
    // its own, a backup's name at least, so that none breaks; a name wider
    // than two backups' names scrolls sideways. The template's boxes beside
    // it take the rest. The style's margins beside a text are measured on
    // the names alone.
    const int least = metrics.horizontalAdvance(BackupName(QDateTime(QDate(2088, 8, 28), QTime(20, 58, 58)), true));
    const int margins = names.isEmpty() ? itemMargin(File1) : File1->sizeHintForColumn(0) - widest;
    File1->setFixedWidth(std::clamp(widest, least, 2 * least) + margins + 2 * File1->frameWidth()
                         + File1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, File1));
    File1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (m_rightColumn->maximumWidth() < m_rightColumn->minimumSizeHint().width())
        m_rightColumn->setMaximumWidth(m_rightColumn->minimumSizeHint().width());
    wrapBackupEntries();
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
    // The question names another school's backup and the marks that go with the open file.
    if (Prompt::question(RestoreQuestion(DatabaseFilePath(), path,
                                         QStringLiteral("是否真的恢复备份文件") + name + QStringLiteral("？")), PromptIcon::Question, kTitle)) {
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
        reload();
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
