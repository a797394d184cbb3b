/*
 * Implements a dialog that either picks classes whose timetables are reset and scheduled again
 * (Kind::Reschedule) or, for adding classes, shows the classes found in rkqk that have no rows in
 * rktmp. Both kinds list other classes on the left (List2) and the classes to reset on the right
 * (List3); only the reschedule kind lets the user move entries with ListShuttle's buttons. confirm
 * asks the question ClassReset::ResetQuestion builds, resets each class in List3 with the copy
 * form of its kind, creates missing grids, shows their messages and closes.
 */
#include "scheduling/run/ClassResetDialog.h"
#include "core/ErrorReport.h"
#include "core/ListShuttle.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

ClassResetDialog::ClassResetDialog(Kind kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
    const bool reschedule = kind == Kind::Reschedule;
    setWindowTitle(reschedule ? QStringLiteral("删除课表") : QStringLiteral("增加班级"));
    // Clears only the minimise and maximise hints from the default flags, keeping the close
    // button.
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);

    // The lambda writes the new list into the member passed by reference, so List2 and List3 are
    // set when it returns.
    auto listFrame = [this](const char* name, const QString& caption, QListWidget*& list, const char* listName) {
        auto* frame = new QGroupBox(caption, this);
        frame->setObjectName(QString::fromLatin1(name));
        list = new QListWidget(frame);
        list->setObjectName(QString::fromLatin1(listName));
        // A long class name takes more lines, laid out again as the list's width changes.
        list->setWordWrap(true);
        list->setResizeMode(QListView::Adjust);
        // Without a horizontal scroll bar, items wrap to the list's width instead of scrolling
        // sideways.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        (new QVBoxLayout(frame))->addWidget(list);
        return frame;
    };
    Frame2 = listFrame("Frame2", QStringLiteral("已排课表"), List2, "List2");
    Frame1 = listFrame("Frame1", reschedule ? QStringLiteral("重排课表") : QStringLiteral("新增课表"), List3, "List3");

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    Command2 = button("Command2", QStringLiteral(">"));
    Command3 = button("Command3", QStringLiteral(">>>"));
    Command4 = button("Command4", QStringLiteral("<"));
    Command5 = button("Command5", QStringLiteral("<<<"));
    Command1 = button("Command1", QStringLiteral("确定"));

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Command2, Command3, Command4, Command5})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Command1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Frame2, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(Frame1, 0, 2);

    if (reschedule) {
        // Only the reschedule kind builds a ListShuttle, so m_shuttle stays unset in the adding
        // kind.
        m_shuttle = new ListShuttle(List2, List3, QStringLiteral("请选择要删除课表的班级！"),
                                    QStringLiteral("请选择不想删除课表的班级！"), this);
        m_shuttle->connectButtons(Command2, Command3, Command4, Command5);
    } else {
        // The new classes are found, not chosen: the chooser stays hidden.
        for (QPushButton* b : {Command2, Command3, Command4, Command5})
            b->hide();
        Frame3 = new QGroupBox(QStringLiteral("友情提示"), this);
        Frame3->setObjectName(QStringLiteral("Frame3"));
        Label1 = new QLabel(QStringLiteral("EXCEL表格原有内容不变，将新增加的任课信息添加到后边。导入EXCEL表格。"
                                           "系统会自动识别新增班级，并保留原已排好的课表，继续排新增加的班级课表！"),
                            Frame3);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setWordWrap(true);
        (new QVBoxLayout(Frame3))->addWidget(Label1);
        // The hint spans all three columns below the lists.
        grid->addWidget(Frame3, 1, 0, 1, 3);
    }
    connect(Command1, &QPushButton::clicked, this, &ClassResetDialog::confirm);
    // Runs after every widget exists, since it fills List2 and List3.
    load();
}

void ClassResetDialog::load() {
    JetDb db = Session::db();
    if (m_kind == Kind::Reschedule) {
        // By name: a class reset earlier has its rows last but keeps its place.
        const Recordset classes = db.query(QStringLiteral("select distinct bjm from rktmp order by bjm collate PINYIN"));
        for (const QVariantList& row : classes.rows())
            List2->addItem(row.value(0).toString());
        return;
    }
    // Every rkqk class, in PINYIN order, goes left when rktmp already has rows for it and right
    // when it has none; the right list is what confirm resets.
    const Recordset classes = db.query(QStringLiteral("select distinct bjm from rkqk order by bjm collate PINYIN"));
    for (const QVariantList& row : classes.rows()) {
        const QString bjm = row.value(0).toString();
        const bool scheduled = db.query(QStringLiteral("select distinct bjm from rktmp where bjm=?"), {bjm}).recordCount() > 0;
        (scheduled ? List2 : List3)->addItem(bjm);
    }
}

void ClassResetDialog::confirm() {
    try {
        JetDb db = Session::db();
        // Rescheduling copies whole rkqk rows including Id; adding copies only jsm, bjm, kcm and
        // kss.
        const auto form = m_kind == Kind::Reschedule ? ClassReset::CopyForm::WholeRows : ClassReset::CopyForm::CountsOnly;
        QStringList classes;
        // The classes are taken in List3's display order, which is the order they are reset in.
        for (int i = 0; i < List3->count(); ++i)
            classes << List3->item(i)->text();
        // The combined classes the reset parts and the clerk's lesson locks go
        // with the lessons: he says yes before anything is written, or keeps
        // the choice open to change it.
        if (const QString question = ClassReset::ResetQuestion(db, classes);
            !question.isEmpty() && !Prompt::question(question, PromptIcon::Question, QStringLiteral("orvane")))
            return;
        // Each class is reset in its own transaction, so a DbError on one class skips the rest
        // while those already reset stay reset.
        for (const QString& bjm : classes)
            ClassReset::ResetClassForRescheduling(db, bjm, form);
        // Runs once after all resets, so it sees every class and teacher left in rktmp.
        for (const QString& message : ClassReset::CreateMissingGrids(db))
            Prompt::message(message, PromptIcon::Information, QStringLiteral("orvane"));
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
    // Reached after success and after a reported DbError, so the dialog closes either way; only
    // declining the question keeps it open.
    accept();
}

} // namespace orv
