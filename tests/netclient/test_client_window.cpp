#include "tests/support/TestPrelude.h"
#include "netclient/BlockGrid.h"
#include "platform/CurrentRowDrive.h"
#include "platform/TimetableGrid.h"
#include "netserver/protocol/CombinedLessonText.h"
#include "netserver/protocol/JointReply.h"
#include "tests/netclient/ClientFixture.h"
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

using namespace orv;
using test::ClientUnderTest;
using test::Shown;

namespace {
const QString C1 = "初一(1)班";
const QString Info = "orvane";

// Two periods on three days: 语文 of 甲 in period 1 day 1; 数学 of 乙 in
// period 1 day 2, locked in period 2 day 2; the rest free.
const QString ClassTable = "语文,甲,0,数学,乙,0,,,0,,,0,英语,丙,1,,,0,";

bool shownAs(const Shown& s, const QString& text, PromptIcon icon, const QString& title) {
    return s.text == text && s.icon == icon && s.title == title;
}

// Logged in, class C1 chosen with its timetable, teacher 甲 chosen with its lessons left.
struct Chosen : ClientUnderTest {
    bool ready = false;
    explicit Chosen(const QString& teacherTable = ",,0,,,0,,,0,,,0,,,0,,,0,", int swapClickDelayMs = 0,
                    const QString& classTable = ClassTable)
        : ClientUnderTest(test::Wait, swapClickDelayMs) {
        ready = init(teacherTable, classTable);
    }
    bool init(const QString& teacherTable, const QString& classTable) {
        if (!logIn())
            return false;
        ChooseRow(w.List1, 0);
        if (!server.expect("jsm," + C1 + ","))
            return false;
        server.reply("jsm", "甲,乙,");
        if (!server.expect("tckcb," + C1 + ","))
            return false;
        server.reply("tckcb", classTable);
        if (!settled([&] { return w.Mg->textMatrix(1, 1) == "语文"; }))
            return false;
        ChooseRow(w.List2, 0);
        if (!server.expect("kcm,甲," + C1 + ","))
            return false;
        server.reply("kcm", "语文,2,");
        if (!server.expect("rkbj,甲,"))
            return false;
        server.reply("rkbj", C1 + ",");
        if (!server.expect("jskcb,甲,"))
            return false;
        server.reply("jskcb", teacherTable);
        if (!settled([&] { return w.mgjs->textMatrix(1, 1) == teacherTable.section(',', 0, 0)
                                  && w.Lv1->topLevelItemCount() == 1; }))
            return false;
        w.Lv1->setCurrentItem(w.Lv1->topLevelItem(0));
        prompt->clear();
        return true;
    }
    void ctrlClick(int row, int col, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        w.Mg->setCell(row, col);
        w.Mg_MouseUp(Qt::LeftButton, mods, row, col, QPoint());
    }
    // Arms the lesson at (row, col) and answers with `ratings` for the six slots.
    bool arm(int row, int col, const QString& request, const QString& ratings) {
        w.Mg->setCell(row, col);
        w.Mg_DblClick(row, col);
        if (!server.expect(request))
            return false;
        server.reply("gljsb", ",,0,,,0,,,0,,,0,,,0,,,0," + ratings);
        return settled([&] { return !w.ratings.refusal(2, 3).isEmpty() || w.ratings.at(1, 1).has_value(); });
    }
    // A click while nothing is armed does nothing at once.
    void click(int row, int col) {
        QVERIFY(!w.SwapArmed);
        w.Mg_Click(row, col);
    }
    // A click on a target the ratings refuse: its message once the click's delay ran out.
    bool refusedClick(int row, int col) {
        const qsizetype before = prompt->shown().size();
        w.Mg_Click(row, col);
        return settled([&] { return prompt->shown().size() > before; });
    }
};

class TestClientWindow : public QObject {
    Q_OBJECT
private slots:
    void dialogChecks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("operatorName");
        const QString n16 = QString(16, u'王');
        QTest::newRow("16 characters, 7-character address") << n16 << "1.2.3.4" << "" << n16;
        QTest::newRow("17 characters") << QString(17, u'王') << "1.2.3.4" << "您输入的用户名过长！" << "";
        QTest::newRow("blanks only") << "   " << "1.2.3.4" << "请输入用户名！" << "";
        QTest::newRow("a comma") << "甲,乙" << "1.2.3.4" << "用户名不能含有逗号！" << "";
        // Named as the school keeps its teachers' names, counted in characters.
        const QString ji = QString::fromUcs4(U"\U00020BB7");
        QTest::newRow("16 characters beyond the basic plane") << ji.repeated(16) << "1.2.3.4" << "" << ji.repeated(16);
        QTest::newRow("17 characters beyond the basic plane") << ji.repeated(17) << "1.2.3.4" << "您输入的用户名过长！" << "";
        QTest::newRow("invisible characters inside and around")
            << QString::fromUtf16(u"\uFEFFZ\u200Bed\u2060") << "1.2.3.4" << "" << "Zed";
        QTest::newRow("joiners inside kept, at the ends dropped")
            << QString::fromUtf16(u"\u200Dक्\u200Dष\u200C") << "1.2.3.4" << "" << QString::fromUtf16(u"क्\u200Dष");
        QTest::newRow("only zero-width characters") << QString::fromUtf16(u"\u200B\u200C") << "1.2.3.4" << "请输入用户名！" << "";
        QTest::newRow("16 characters with invisible ones between")
            << QString(16, u'王').replace(u'王', QString::fromUtf16(u"王\u200B")) << "1.2.3.4" << "" << QString(16, u'王');
        QTest::newRow("blanks around name; no address") << "  甲 乙  " << "  " << "请输入服务器IP！" << "甲 乙";
        QTest::newRow("6-character address") << "甲" << " 1.2.3. " << "您输入的IP地址过短！" << "甲";
        QTest::newRow("15-character address") << "甲" << "127.000.000.001" << "" << "甲";
        QTest::newRow("16-character address") << "甲" << "127.000.000.0001" << "您输入的IP地址过长！" << "甲";
    }
    void dialogChecks() {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, message);
        QFETCH(QString, operatorName);
        ClientUnderTest c(60000);
        c.type(name, address);
        QCOMPARE(c.w.OperatorName, operatorName);
        if (message.isEmpty()) {
            QVERIFY(c.prompt->shown().isEmpty());
            QVERIFY(c.w.connectDialog()->isConnecting());
            QCOMPARE(c.w.connectDialog()->LabelState->text(), "正在连接服务器" + address.trimmed() + "…");
            QCOMPARE(c.w.Panel1->text(), QString("服务器连接状态：正在连接…"));
        } else {
            QCOMPARE(c.prompt->shown().size(), 1);
            QVERIFY(shownAs(c.prompt->shown()[0], message, PromptIcon::None, "orvaneclient"));
            QVERIFY(c.w.connectDialog()->isVisible() && !c.w.connectDialog()->isConnecting());
            QCOMPARE(c.w.Panel1->text(), QString("服务器连接状态：等待连接"));
        }
    }

    void logInAndBrowseSendEveryReadRequest() {
        ClientUnderTest c;
        QCOMPARE(c.w.Panel3->text(), QString("首先启动服务器端，然后输入学校老师的姓名和服务端IP。"));
        QVERIFY(c.logIn("甲", 2, 3, C1 + ",,初一(2)班,"));
        QVERIFY(shownAs(c.prompt->shown()[0], "欢迎使用orvanevidezi客户端！", PromptIcon::Information, Info));
        QCOMPARE(c.w.Panel1->text(), QString("服务器连接状态：连接成功。"));
        QCOMPARE(c.w.Panel2->text(), QString("当前操作员：甲"));
        QVERIFY(c.w.isVisible() && c.w.isMaximized());
        QCOMPARE(c.w.List1->count(), 2);
        QCOMPARE(c.w.Mg->rows(), 7);
        QCOMPARE(c.w.mgdz->cols(), 4);
        QCOMPARE(c.w.Mg->textMatrix(0, 3), QString("三"));

        ChooseRow(c.w.List1, 0);
        QVERIFY(c.server.expect("jsm," + C1 + ","));
        QCOMPARE(c.w.Frame2->title(), C1 + "的老师");
        QCOMPARE(c.w.Frame5->title(), C1 + "的班级课程表");
        c.server.reply("jsm", "甲,乙,");
        QVERIFY(c.server.expect("tckcb," + C1 + ","));
        c.server.reply("tckcb", ClassTable);
        QVERIFY(c.settled([&] { return c.w.Mg->textMatrix(5, 2) == "丙"; }));

        ChooseRow(c.w.List2, 1);
        QVERIFY(c.server.expect("kcm,乙," + C1 + ","));
        QCOMPARE(c.w.Frame3->title(), QString("乙的班级"));
        QCOMPARE(c.w.Frame4->title(), "乙在" + C1 + "的课程");
        QCOMPARE(c.w.Frame6->title(), QString("乙的个人课程表"));
        c.server.reply("kcm", "数学,1,,,英语,2,");
        QVERIFY(c.server.expect("rkbj,乙,"));
        QCOMPARE(c.w.Lv1->topLevelItemCount(), 2);
        QCOMPARE(c.w.Lv1->topLevelItem(1)->text(0), QString("乙"));
        QCOMPARE(c.w.Lv1->topLevelItem(1)->text(1), QString("英语"));
        QCOMPARE(c.w.Lv1->topLevelItem(1)->text(2), QString("2"));
        c.server.reply("rkbj", C1 + ",初二(3)班,");
        QVERIFY(c.server.expect("jskcb,乙,"));
        c.server.reply("jskcb", ",,0,数学," + C1 + ",0,,,0,,,0,英语," + C1 + ",1,,,0,");
        QVERIFY(c.settled([&] { return c.w.mgjs->textMatrix(2, 2) == C1; }));

        ChooseRow(c.w.List3, 1);
        QVERIFY(c.server.expect("glkcb,初二(3)班,"));
        QCOMPARE(c.w.Frame7->title(), QString("初二(3)班的班级课程表"));
        c.server.reply("glkcb", "物理,丁,0," + QString(",,0,").repeated(5));
        QVERIFY(c.settled([&] { return c.w.mgbj->textMatrix(1, 1) == "物理"; }));
        QVERIFY(c.silent());
        QCOMPARE(c.prompt->shown().size(), 1);
    }

    void sendersRefuseEmptyChoicesThenTheClosedConnection() {
        ClientUnderTest c;
        // Before any log-in: List1's click refuses the empty choice once, still
        // sets its captions and disarms.
        c.w.SwapArmed = true;
        c.w.List1_Click();
        QCOMPARE(c.texts(), QStringList{"请选择班级！"});
        QVERIFY(!c.w.SwapArmed);
        QCOMPARE(c.w.Frame2->title(), QString("的老师"));
        QVERIFY(c.logIn());
        c.prompt->clear();
        c.w.List2_Click(); // neither teacher nor class: the teacher is tested first
        c.w.requestTeacherTimetable();
        c.w.List3_Click();
        c.w.requestClassesOfTeacher();
        c.w.Lv1_Click();
        QCOMPARE(c.texts(), (QStringList{"请选择老师！", "请选择教师！", "请选择班级！", "请选择老师！", "请选择课程！"}));
        QCOMPARE(c.w.Frame4->title(), QString("在的课程"));
        QVERIFY(c.silent());

        // The server goes away: the close texts, then every request is refused.
        c.prompt->clear();
        c.server.peer->close();
        QVERIFY(c.settled([&] { return c.w.Panel1->text() == "服务器连接状态：断开。"; }));
        QCOMPARE(c.w.Panel2->text(), QString("当前没有操作员"));
        QCOMPARE(c.w.windowTitle(), QString("orvanevidezi客户端v1.0"));
        QCOMPARE(c.w.List1->count(), 2);
        {
            const QSignalBlocker quiet(c.w.List1);
            c.w.List1->setCurrentRow(0);
        }
        QTest::keyClick(c.w.List1, Qt::Key_Down); // the arrow chooses the class as a click does
        QCOMPARE(c.texts(), QStringList{"还没有连接数据库，不能发送请求！"});
        QCOMPARE(c.w.Frame5->title(), QString("初一(2)班的班级课程表"));

        // A new log-in keeps the caption of a closed connection.
        QVERIFY(c.logIn());
        QCOMPARE(c.w.windowTitle(), QString("orvanevidezi客户端v1.0"));
    }

    void receiverTakesSplitJoinedAndBadReplies() {
        ClientUnderTest c;
        QVERIFY(c.logIn());
        c.prompt->clear();
        // Two replies in one write, the first without its closing comma.
        c.server.write("bjm,4,a,,bglkcb,26,x,y,0,,,0,,,0,,,0,,,0,,,0,");
        QVERIFY(c.settled([&] { return c.w.mgbj->textMatrix(1, 1) == "x"; }));
        QCOMPARE(c.w.List1->count(), 2);
        QCOMPARE(c.w.List1->item(1)->text(), QString("b"));
        // One reply byte by byte, each read by the client before the next is written.
        int arrivals = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&c.w.SockToSvr().socket(), &QTcpSocket::readyRead, [&] { ++arrivals; });
        for (char b : QString("bjm,7,初一(9)班,").toUtf8()) {
            const int before = arrivals;
            c.server.write(QByteArray(1, b));
            QVERIFY(c.settled([&] { return arrivals > before; }));
        }
        QObject::disconnect(counting);
        QVERIFY(c.settled([&] { return c.w.List1->count() == 1; }));
        QCOMPARE(c.w.List1->item(0)->text(), QString("初一(9)班"));

        // Unmeasurable texts: one message each, and the next good reply is acted on.
        const QByteArray bad[] = {"bjm,x1,abc", "bjm,99999999999,", "bjm,abc", "语文,1,a"};
        for (const QByteArray& b : bad) {
            c.prompt->clear();
            c.server.write(b);
            QVERIFY(c.settled([&] { return !c.prompt->shown().isEmpty(); }));
            QVERIFY(shownAs(c.prompt->shown()[0], "请慢点，上个数据正在返回！", PromptIcon::Information, Info));
            c.server.reply("bjm", "");
            QVERIFY(c.settled([&] { return c.w.List1->count() == 0; }));
            c.server.reply("bjm", "z,");
            QVERIFY(c.settled([&] { return c.w.List1->count() == 1; }));
            QCOMPARE(c.prompt->shown().size(), 1);
        }

        // Unknown words and a shape without numbers or beyond any week do nothing;
        // Err shows its text only.
        c.prompt->clear();
        c.server.write("zzz,1,a");
        c.server.reply("xxxx", "a,b,");
        c.server.reply("xxxx", "30000,30000,");
        c.server.reply("Err", "请先登录！");
        QVERIFY(c.settled([&] { return !c.prompt->shown().isEmpty(); }));
        QVERIFY(shownAs(c.prompt->shown()[0], "请先登录！", PromptIcon::Information, Info));
        QCOMPARE(c.w.PeriodCount, 2);
        QVERIFY(c.silent());

        // A remaining-lessons reply without pairs.
        // Rows made current without choosing them: only the replies below ask anything.
        const auto quietly = [](QListWidget* list) {
            const QSignalBlocker quiet(list);
            list->setCurrentRow(0);
        };
        quietly(c.w.List1);
        QVERIFY(c.w.List1->count() == 1);
        c.server.reply("jsm", "甲,");
        QVERIFY(c.server.expect("tckcb,z,"));
        quietly(c.w.List2);
        c.prompt->clear();
        c.server.reply("kcm", "");
        QVERIFY(c.server.expect("rkbj,甲,"));
        QCOMPARE(c.w.Lv1->topLevelItemCount(), 0);
        QCOMPARE(c.texts(), QStringList{"甲老师在z课程全安排好了！"});
    }

    // A free cell the clerk locked reserves the period: the grid shows it so
    // in either row of its block, and the client says so and asks nothing.
    void aFreeCellTheClerkLockedIsToldAndNotAskedFor() {
        Chosen c(",,0,,,0,,,0,,,0,,,0,,,0,", 0, "语文,甲,0,数学,乙,0,,,1,,,0,英语,丙,1,,,0,");
        QVERIFY(c.ready);
        QVERIFY(c.w.Mg->cellReserved(1, 3) && c.w.Mg->cellReserved(2, 3));
        QCOMPARE(c.w.Mg->model()->index(1, 3).data(Qt::ToolTipRole).toString(), kReservedMeaning);
        QVERIFY(!c.w.Mg->cellReserved(4, 3)); // free, not locked
        QVERIFY(!c.w.Mg->cellReserved(4, 2)); // a locked lesson
        QVERIFY(!c.w.mgjs->cellReserved(1, 3)); // the teacher's week has no class cells
        c.ctrlClick(1, 3);
        QCOMPARE(c.prompt->shown().size(), 1);
        QVERIFY(shownAs(c.prompt->shown()[0], "初一(1)班星期三第1节已被锁定，不能排课！", PromptIcon::Information, Info));
        QVERIFY(c.silent());
        c.ctrlClick(4, 3); // a free cell without a lock asks the server
        QVERIFY(c.server.expect("djpk," + C1 + ",甲,语文,3,2,"));
    }

    // Rated locked, that free cell is named as a reserved free period when clicked as a target.
    void aReservedFreePeriodIsNamedAsOneWhenArmed() {
        Chosen c(",,0,,,0,,,0,,,0,,,0,,,0,", 0, "语文,甲,0,数学,乙,0,,,1,,,0,英语,丙,1,,,0,");
        QVERIFY(c.ready);
        QVERIFY(c.arm(1, 2, "gljsb,乙," + C1 + ",数学,2,1,", "Vlu,Vren,VDsuo,VDyou,VDsuo,VDtj,"));
        c.prompt->clear();
        QVERIFY(c.refusedClick(1, 3));
        QVERIFY(c.refusedClick(4, 2));
        QCOMPARE(c.texts(), (QStringList{"初一(1)班星期三第1节没有课，已被锁定，不能对调。", "此课被锁定，不能对调！"}));
        QVERIFY(c.silent());
        // Another client armed a locked lesson: every target is rated locked,
        // and a free cell without a lock is no reserved period.
        QVERIFY(c.arm(1, 1, "gljsb,甲," + C1 + ",语文,1,1,", "Vren,VDsuo,VDsuo,VDsuo,VDsuo,VDsuo,"));
        QVERIFY(c.settled([&] { return c.w.ratings.at(1, 1) == net::SwapStatus::Vren; }));
        c.prompt->clear();
        QVERIFY(c.refusedClick(4, 1));
        QVERIFY(c.refusedClick(1, 3));
        QCOMPARE(c.texts(), (QStringList{"此课被锁定，不能对调！", "初一(1)班星期三第1节没有课，已被锁定，不能对调。"}));
        QVERIFY(c.silent());
    }

    // After a refused target the clerk arms another lesson: only it looks armed.
    void armingAgainLeavesOneArmedLook() {
        Chosen c;
        QVERIFY(c.ready);
        QVERIFY(c.arm(1, 2, "gljsb,乙," + C1 + ",数学,2,1,", "Vlu,Vren,VDkong,VDyou,VDsuo,VDtj,"));
        QVERIFY(c.refusedClick(1, 3));
        QCOMPARE(c.texts(), QStringList{"此处是空课，不能对调！"});
        QVERIFY(c.arm(1, 1, "gljsb,甲," + C1 + ",语文,1,1,", "Vren,Vlulu,Vlu,VDyou,VDsuo,Vlu,"));
        QVERIFY(c.settled([&] { return c.w.ratings.at(1, 1) == net::SwapStatus::Vren; }));
        QCOMPARE(c.w.Mg->cellForeColor(1, 1), QColor(255, 0, 0));
        QVERIFY(c.w.Mg->item(1, 1)->font().italic());
        QCOMPARE(c.w.Mg->cellBackColor(1, 2), QColor(255, 0, 0));
        QCOMPARE(c.w.Mg->cellForeColor(1, 2), QColor(0, 0, 255));
        QVERIFY(!c.w.Mg->item(1, 2)->font().italic());
        QCOMPARE(c.w.Mg->item(1, 2)->font().pointSizeF(), 15.0);
    }

    // The armed lesson (red, italic) of an Arabic course draws its letters,
    // not the boxes of characters no font holds.
    void anArmedArabicLessonDrawsItsLetters() {
        Chosen c(",,0,,,0,,,0,,,0,,,0,,,0,", 0, "语文,甲,0,دين,乙,0,,,0,,,0,英语,丙,1,,,0,");
        QVERIFY(c.ready);
        QVERIFY(c.arm(1, 2, "gljsb,乙," + C1 + ",دين,2,1,", "Vlu,Vren,VDkong,VDyou,VDsuo,VDtj,"));
        QVERIFY(c.settled([&] { return c.w.ratings.at(1, 2) == net::SwapStatus::Vren; }));
        QVERIFY(c.w.Mg->item(1, 2)->font().italic());
        const auto drawn = [&] { return c.w.Mg->viewport()->grab(c.w.Mg->visualRect(c.w.Mg->model()->index(1, 2))).toImage(); };
        const QImage letters = drawn();
        c.w.Mg->setTextMatrix(1, 2, QString(3, QChar(0x0378))); // three characters no font holds
        QVERIFY(letters != drawn());
    }

    void placementsAndTheirReplies() {
        Chosen c(",,0,,,0,,,0,物理,初一(3)班,0,,,0,,,0,");
        // A free slot: the place request, day before period.
        c.ctrlClick(1, 3);
        QVERIFY(c.server.expect("djpk," + C1 + ",甲,语文,3,1,"));
        // CTRL with SHIFT, and a slot that holds a lesson, do nothing.
        c.ctrlClick(4, 3, Qt::ControlModifier | Qt::ShiftModifier);
        c.ctrlClick(1, 1);
        QVERIFY(c.silent());
        // The teacher is busy there: the busy message, nothing sent.
        c.ctrlClick(4, 1);
        QCOMPARE(c.prompt->shown().size(), 1);
        QVERIFY(shownAs(c.prompt->shown()[0], "甲星期一第2节在初一(3)班上物理课！", PromptIcon::None, Info));
        QVERIFY(c.silent());
        // Nothing left to place.
        c.prompt->clear();
        c.w.Lv1->clearSelection();
        c.ctrlClick(4, 3);
        QCOMPARE(c.texts(), QStringList{"甲老师在" + C1 + "的课全部排好了！"});
        c.w.Lv1->setCurrentItem(c.w.Lv1->topLevelItem(0));

        // Second rows shown: CTRL+click switches back and places at the block.
        ToggleBlockRows(*c.w.Mg, 2, ClassGridMargins);
        c.ctrlClick(5, 3);
        QVERIFY(ShowsCourseRows(*c.w.Mg));
        QCOMPARE(c.w.Mg->row(), 4);
        QVERIFY(c.server.expect("djpk," + C1 + ",甲,语文,3,2,"));

        // A refusal that names both reasons only shows its text.
        c.prompt->clear();
        c.server.reply("djpk", "不符合约束条件！位置被别人抢走了！");
        QVERIFY(c.settled([&] { return !c.prompt->shown().isEmpty(); }));
        QVERIFY(c.silent());
        QCOMPARE(c.w.Lv1->topLevelItemCount(), 1);
        // Success refreshes the class and empties the lessons left.
        c.server.reply("djpk", "排课成功！");
        QVERIFY(c.server.expect("jsm," + C1 + ","));
        QCOMPARE(c.prompt->lastText(), QString("排课成功！"));
        QCOMPARE(c.w.Lv1->topLevelItemCount(), 0);
    }

    // An empty lesson has no teacher for the server to rate by: it is no pick,
    // and the earlier pick keeps its colours and its swaps.
    void anEmptyLessonIsNoPick() {
        Chosen c(",,0,,,0,,,0,,,0,,,0,,,0,", 0, "语文,甲,0,数学,乙,0,空课, ,0,,,0,英语,丙,1,,,0,");
        QVERIFY(c.ready);
        QVERIFY(c.arm(1, 2, "gljsb,乙," + C1 + ",数学,2,1,", "Vlu,Vren,VDkong,VDyou,VDsuo,VDtj,"));
        c.w.Mg->setCell(1, 3);
        c.w.Mg_DblClick(1, 3);
        QCOMPARE(c.texts(), QStringList{"此处是空课，不能对调！"});
        QVERIFY(c.silent());
        QVERIFY(c.w.SwapArmed);
        QCOMPARE(c.w.Frame8->title(), QString("乙的个人课程表"));
        QCOMPARE(c.w.Mg->cellBackColor(1, 1), QColor(0, 255, 0));
        c.w.Mg_Click(1, 1);
        QVERIFY(c.server.expect("qdd,甲,语文," + C1 + ",1,1,1,2,数学,乙,"));
    }

    void armingRatingsAndSwaps() {
        Chosen c;
        QVERIFY(c.ready);
        // A locked lesson is refused but names its teacher.
        c.w.Mg->setCell(4, 2);
        c.w.Mg_DblClick(4, 2);
        QCOMPARE(c.w.Frame8->title(), QString("丙的个人课程表"));
        QCOMPARE(c.texts(), QStringList{"这节课被锁定,不能对调！"});
        QVERIFY(!c.w.SwapArmed);
        // A free slot does not arm; clicks while nothing is armed send nothing.
        c.w.Mg_DblClick(1, 3);
        c.click(1, 1);
        QVERIFY(c.silent());

        QVERIFY(c.arm(1, 2, "gljsb,乙," + C1 + ",数学,2,1,", "Vlu,Vren,VDkong,VDyou,VDsuo,VDtj,"));
        QVERIFY(c.w.SwapArmed);
        QCOMPARE(c.w.Frame8->title(), QString("乙的个人课程表"));
        QCOMPARE(c.w.Mg->cellBackColor(1, 1), QColor(0, 255, 0));
        QCOMPARE(c.w.Mg->cellForeColor(1, 2), QColor(255, 0, 0));
        QCOMPARE(c.w.Mg->cellBackColor(4, 3), QColor(200, 120, 255));

        // Refused targets by their rating, also while the second rows show.
        c.prompt->clear();
        QVERIFY(c.refusedClick(4, 3));
        QVERIFY(c.refusedClick(1, 3));
        ToggleBlockRows(*c.w.Mg, 2, ClassGridMargins);
        QVERIFY(c.refusedClick(5, 1));
        ToggleBlockRows(*c.w.Mg, 2, ClassGridMargins);
        QCOMPARE(c.texts(), (QStringList{"本人将违反约束条件，不能对调！", "此处是空课，不能对调！",
                                         "本人在其他班有课，不能对调！"}));
        QVERIFY(c.silent());
        // CTRL+click does nothing while armed.
        c.ctrlClick(1, 3);
        QVERIFY(c.silent());
        // A green target: target's teacher, course, class, period, day; then the armed lesson.
        c.w.Mg_Click(1, 1);
        QVERIFY(c.server.expect("qdd,甲,语文," + C1 + ",1,1,1,2,数学,乙,"));
        // The armed lesson itself goes too.
        c.w.Mg_Click(1, 2);
        QVERIFY(c.server.expect("qdd,乙,数学," + C1 + ",1,2,1,2,数学,乙,"));

        // The reply refreshes the class; the new fill leaves no colour or italic.
        c.server.reply("qdd", "对调失败！");
        QVERIFY(c.server.expect("jsm," + C1 + ","));
        QCOMPARE(c.prompt->lastText(), QString("对调失败！"));
        QVERIFY(!c.w.SwapArmed);
        c.server.reply("tckcb", ClassTable);
        QVERIFY(c.settled([&] { return c.w.Mg->cellBackColor(1, 1) == QColor(Qt::white); }));
        for (int r : {1, 4})
            for (int d = 1; d <= 3; ++d) {
                QCOMPARE(c.w.Mg->cellBackColor(r, d), QColor(Qt::white));
                QCOMPARE(c.w.Mg->cellForeColor(r, d), QColor(0, 0, 255));
                QVERIFY(!c.w.Mg->item(r, d)->font().italic());
                QCOMPARE(c.w.ratings.refusal(PeriodOfRow(r), d), QString());
            }
    }

    void aDoubleClickOnlyArms() {
        Chosen c(",,0,,,0,,,0,,,0,,,0,,,0,", 100);
        QVERIFY(c.ready);
        QVERIFY(c.arm(1, 2, "gljsb,乙," + C1 + ",数学,2,1,", "Vlu,Vren,VDkong,VDyou,VDsuo,VDtj,"));
        // A double-click on another lesson arms it, and no swap leaves before or after.
        const QPoint at = c.w.Mg->visualRect(c.w.Mg->model()->index(1, 1)).center();
        const QPoint global = c.w.Mg->viewport()->mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            // One after another with no event loop between: the click's delay
            // cannot run out before the double-click, however busy the machine.
            QApplication::sendEvent(c.w.Mg->viewport(), &e);
        }
        QVERIFY(c.server.expect("gljsb,甲," + C1 + ",语文,1,1,"));
        // A click held back would have fired before a timer started after it
        // for twice its delay: timers fire in the order they fall due.
        QTimer past;
        past.setSingleShot(true);
        past.setTimerType(Qt::PreciseTimer);
        past.start(2 * 100);
        QVERIFY(c.settled([&] { return !past.isActive(); }));
        QVERIFY(c.silent());
        // A welcome while logged in is no new log-in: it asks nothing and the lesson stays armed.
        QVERIFY(c.w.SwapArmed);
        c.server.reply("Cnn", "欢迎使用orvanevidezi客户端！");
        // The partner's week written after it is drawn once the welcome was read.
        c.server.reply("tcgljsb", "体育,丁,0," + QString(",,0,").repeated(5));
        QVERIFY(c.settled([&] { return c.w.mgdz->textMatrix(1, 1) == "体育"; }));
        QVERIFY(c.silent());
        QVERIFY(c.w.SwapArmed);
    }

    void deleteAndLockThroughThePopup() {
        Chosen c;
        QVERIFY(c.ready);
        // An empty slot shows no popup.
        c.w.Mg_MouseUp(Qt::RightButton, {}, 1, 3, QPoint(10, 10));
        QVERIFY(!c.w.pmenu->isVisible());
        // While the second rows show, the popup is for the lesson of that block.
        ToggleBlockRows(*c.w.Mg, 2, ClassGridMargins);
        c.w.Mg_MouseUp(Qt::RightButton, {}, 2, 2, QPoint(10, 10));
        QVERIFY(c.w.pmenu->isVisible());
        c.w.pmenu->hide();
        QCOMPARE(c.w.Mg->row(), 1);
        c.prompt->answerYes();
        c.w.pdel->trigger();
        // 乙's week is read first: one class's share of a combined lesson is refused at once, in
        // the server's words, with no question and no request.
        QVERIFY(c.server.expect("jskcb,乙,"));
        c.server.reply("jskcb", ",,0,数学," + C1 + "、初一(9)班,0,,,0,,,0,,,0,,,0,");
        QVERIFY(c.settled([&] { return !c.prompt->shown().isEmpty(); }));
        QCOMPARE(c.prompt->texts(), QStringList{net::CombinedDeleteRefusal(C1 + "、初一(9)班")});
        QVERIFY(c.silent());
        // His week on show, a lesson of the class alone is asked about and sent.
        c.server.reply("jskcb", ",,0,数学," + C1 + ",0,,,0,,,0,,,0,,,0,");
        QVERIFY(c.settled([&] { return c.w.mgjs->textMatrix(2, 2) == C1; }));
        c.w.pdel->trigger();
        QVERIFY(c.server.expect("pdel," + C1 + ",数学,乙,1,2,"));
        QVERIFY(shownAs(c.prompt->shown().last(), "是否真的删除" + C1 + "星期二第1节乙老师的数学课？", PromptIcon::Question,
                        Info));
        c.prompt->answerNo();
        c.w.psuo->trigger();
        QVERIFY(c.silent());
        c.prompt->answerYes();
        c.w.psuo->trigger();
        QVERIFY(c.server.expect("psuo," + C1 + ",数学,乙,1,2,"));
        QCOMPARE(c.prompt->shown().last().text, "是否真的锁定" + C1 + "星期二第1节乙老师的数学课？");
        c.server.reply("psuo", "锁定成功！");
        QVERIFY(c.server.expect("jsm," + C1 + ","));
        QCOMPARE(c.prompt->shown().last().text, QString("锁定成功！"));
    }

    void repliesBeyondAnySchoolAreRefusedOrCut() {
        ClientUnderTest c;
        QVERIFY(c.logIn());
        c.prompt->clear();
        // Weeks beyond what the school settings allow are refused; the largest allowed is drawn.
        for (const char* shape : {"32767,9,", "43,5,", "8,15,"})
            c.server.reply("xxxx", shape);
        c.server.reply("xxxx", "42,14,");
        QVERIFY(c.server.expect("bjm,hqbjm,"));
        QVERIFY(c.silent());
        QCOMPARE(c.w.PeriodCount, 42);
        QCOMPARE(c.w.DayCount, 14);
        QCOMPARE(c.w.Mg->rows(), 127);
        // A long text shows its first thousand characters.
        c.server.reply("Err", QString(4000, u'错'));
        QVERIFY(c.settled([&] { return !c.prompt->shown().isEmpty(); }));
        QCOMPARE(c.prompt->lastText(), QString(1000, u'错') + "…");
        // A list with a name longer than any school's, or announcing more than a school needs, fills nothing.
        c.server.reply("bjm", "a,b,");
        QVERIFY(c.settled([&] { return c.w.List1->count() == 2; }));
        c.server.reply("bjm", "a," + QString(257, u'x') + ",");
        QVERIFY(c.settled([&] { return c.w.List1->count() == 0; }));
        c.prompt->clear();
        c.server.write("bjm,1048577,");
        QVERIFY(c.settled([&] { return !c.prompt->shown().isEmpty(); }));
        QCOMPARE(c.texts(), QStringList{"请慢点，上个数据正在返回！"});
    }

    void badTimetablesLeaveNothingToActOn() {
        Chosen c;
        QVERIFY(c.ready);
        const QList<std::pair<const char*, QString>> cases = {
            {"empty", ""},
            {"one extra leading item", "x," + ClassTable},
            {"lock 2", QString(ClassTable).replace("语文,甲,0", "语文,甲,2")},
            {"lock nan", QString(ClassTable).replace("语文,甲,0", "语文,甲,nan")},
            {"lock -1", QString(ClassTable).replace("语文,甲,0", "语文,甲,-1")},
        };
        for (const auto& [name, payload] : cases) {
            c.server.reply("tckcb", ClassTable);
            QVERIFY2(c.settled([&] { return c.w.Mg->textMatrix(1, 1) == "语文"; }), name);
            c.server.reply("tckcb", payload);
            QVERIFY2(c.settled([&] { return c.w.Mg->textMatrix(1, 1).isEmpty(); }), name);
            QCOMPARE(c.w.Mg->textMatrix(4, 2), QString());
            // Nothing of the old grid can be armed, deleted or locked.
            c.w.Mg->setCell(1, 1);
            c.w.Mg_DblClick(1, 1);
            c.w.Mg_MouseUp(Qt::RightButton, Qt::NoModifier, 1, 1, QPoint());
            QVERIFY2(!c.w.pmenu->isVisible(), name);
            QVERIFY2(c.silent(), name);
        }
        // A rating reply that does not fit the week disarms; the next click sends nothing.
        c.server.reply("tckcb", ClassTable);
        QVERIFY(c.settled([&] { return c.w.Mg->textMatrix(1, 1) == "语文"; }));
        c.w.Mg->setCell(1, 1);
        c.w.Mg_DblClick(1, 1);
        QVERIFY(c.server.expect("gljsb,甲," + C1 + ",语文,1,1,"));
        c.server.reply("gljsb", ",,0,,,0,,,0,,,0,,,0,,,0,Vren,Vlu,");
        QVERIFY(c.settled([&] { return !c.w.SwapArmed; }));
        c.click(1, 2);
        QVERIFY(c.silent());
    }

    void nothingOfAConnectionIsHandledAfterItCloses() {
        {
            // A refusal and a welcome in one packet: the log-in has failed, the welcome is not read.
            ClientUnderTest c;
            c.type("甲", "127.0.0.1");
            QVERIFY(c.server.expect("Cnn,甲,,"));
            c.server.write((net::formatReply("Err", "服务器处理请求失败！") + net::formatReply("Cnn", "欢迎使用orvanevidezi客户端！"))
                               .toUtf8());
            QVERIFY(c.settled([&] { return !c.w.connectDialog()->isConnecting(); }));
            QVERIFY(c.silent());
            QCOMPARE(c.texts(), QStringList{"服务器处理请求失败！"});
            QCOMPARE(c.w.Panel1->text(), QString("服务器连接状态：连接失败。"));
            QVERIFY(!c.w.isVisible());
        }
        {
            // A new connection forgets the armed lesson and the old school's week before its log-in is answered.
            Chosen c;
            QVERIFY(c.ready);
            QVERIFY(c.arm(1, 2, "gljsb,乙," + C1 + ",数学,2,1,", "Vlu,Vren,VDkong,VDyou,VDsuo,VDtj,"));
            c.type("甲", "127.0.0.1");
            QVERIFY(c.server.expect("Cnn,甲,,"));
            QVERIFY(!c.w.SwapArmed);
            QCOMPARE(c.w.PeriodCount, 0);
            QCOMPARE(c.w.Mg->rows(), 1);
            QCOMPARE(c.w.mgjs->rows(), 1);
            c.click(1, 1);
            c.w.Mg_DblClick(1, 1);
            QVERIFY(c.silent());
        }
    }

    // The server's refusal of a log-in is the one message; the close that
    // follows it while the box is open says nothing more.
    void aRefusalIsTheOneMessage_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("all places taken") << "服务器连接已满，请稍后再试！";
        QTest::newRow("log-in too late") << "登录超时，服务器已断开连接，请重新连接！";
    }
    void aRefusalIsTheOneMessage() {
        QFETCH(QString, text);
        ClientUnderTest c;
        c.type("甲", "127.0.0.1");
        QVERIFY(c.server.expect("Cnn,甲,,"));
        c.prompt->whileNextMessageShown([&] {
            c.server.peer->disconnectFromHost();
            (void)QTest::qWaitFor([&] { return c.w.SockToSvr().socket().state() == QAbstractSocket::UnconnectedState; },
                                  test::Wait);
        });
        c.server.reply("Err", text);
        QVERIFY(c.settled([&] { return !c.w.connectDialog()->isConnecting(); }));
        QCOMPARE(c.texts(), QStringList{text});
        QCOMPARE(c.w.Panel1->text(), QString("服务器连接状态：连接失败。"));
        QVERIFY(!c.w.isVisible());
        c.w.connectDialog()->CmdCancel_Click();
        QCOMPARE(c.ended, 1);
    }

    // A server that takes the connection and never answers: the dialog stays
    // the one window, saying where it connects, until the teacher gives up.
    // "放弃" and Esc give the input back; the close box closes the dialog too.
    void anUnansweredAttemptKeepsTheDialogUp_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("放弃") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void anUnansweredAttemptKeepsTheDialogUp() {
        QFETCH(int, way);
        ClientUnderTest c(60000);
        c.type("甲", " 127.0.0.1 ");
        QVERIFY(c.server.expect("Cnn,甲,,"));
        QStringList shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                shown << window->objectName();
        QCOMPARE(shown, QStringList{"FrmCnn"});
        FrmCnn* d = c.w.connectDialog();
        QCOMPARE(d->LabelState->text(), QString("正在连接服务器127.0.0.1…"));
        QCOMPARE(d->CmdCancel->text(), QString("放弃"));
        QVERIFY(!d->CmdCnn->isEnabled() && !d->TextUser->isEnabled() && !d->TextSvrIP->isEnabled());
        QCOMPARE(c.w.Panel1->text(), QString("服务器连接状态：正在连接…"));
        if (way == 0)
            d->CmdCancel->click();
        else if (way == 1)
            QTest::keyClick(d, Qt::Key_Escape);
        else
            d->close();
        // The attempt has stopped: the server sees the connection close, and nothing is said.
        QVERIFY(c.silent());
        QVERIFY(c.texts().isEmpty());
        QCOMPARE(c.w.Panel1->text(), QString("服务器连接状态：等待连接"));
        QVERIFY(!c.w.isVisible());
        if (way == 2) {
            QVERIFY(!d->isVisible());
            QCOMPARE(c.ended, 1);
            return;
        }
        QVERIFY(d->isVisible() && !d->isConnecting());
        QCOMPARE(d->LabelState->text(), QString());
        QCOMPARE(d->CmdCancel->text(), QString("取消"));
        QVERIFY(d->CmdCnn->isEnabled() && d->TextUser->isEnabled() && d->TextSvrIP->isEnabled());
        QCOMPARE(d->TextSvrIP->text(), QString(" 127.0.0.1 "));
        QCOMPARE(c.ended, 0);
        d->CmdCancel->click();
        QCOMPARE(c.ended, 1);
    }

    void connectionRoads() {
        {
            // A refused name: no success texts, no further request, the dialog again.
            ClientUnderTest c;
            c.type("无名", "127.0.0.1");
            QVERIFY(c.server.expect("Cnn,无名,,"));
            c.server.reply("Cnn", "该老师不存在！请重新输入！");
            QVERIFY(c.settled([&] { return !c.w.connectDialog()->isConnecting(); }));
            QVERIFY(shownAs(c.prompt->shown()[0], "该老师不存在！请重新输入！", PromptIcon::Information, Info));
            QCOMPARE(c.w.Panel1->text(), QString("服务器连接状态：连接失败。"));
            QCOMPARE(c.w.Panel2->text(), QString("当前没有操作员"));
            QVERIFY(!c.w.isVisible());
            QVERIFY(!c.w.SockToSvr().isConnected());
            QVERIFY(c.silent());
            // The dialog keeps what was typed, for the name to be corrected.
            QCOMPARE(c.w.connectDialog()->TextUser->text(), QString("无名"));
            QCOMPARE(c.w.connectDialog()->TextSvrIP->text(), QString("127.0.0.1"));
            // "取消" now ends the program: no window would be left.
            c.w.connectDialog()->CmdCancel_Click();
            QCOMPARE(c.ended, 1);
        }
        {
            // No answer within the limit names the address.
            ClientUnderTest c(200);
            c.type("甲", "127.0.0.1");
            QVERIFY(c.server.expect("Cnn,甲,,"));
            QVERIFY(c.settled([&] { return !c.w.connectDialog()->isConnecting(); }));
            QCOMPARE(c.texts(), QStringList{"服务器127.0.0.1没有应答，请确认服务器已经启动！"});
            QVERIFY(!c.w.SockToSvr().isConnected());
            QVERIFY(c.w.connectDialog()->isVisible());
            QCOMPARE(c.w.connectDialog()->LabelState->text(), QString());
        }
        {
            // Nobody listens: a message naming the address, then the dialog again.
            ClientUnderTest c;
            c.server.server.close();
            c.type("甲", "127.0.0.1");
            QVERIFY(c.settled([&] { return !c.w.connectDialog()->isConnecting(); }));
            QCOMPARE(c.prompt->shown().size(), 1);
            QVERIFY(c.prompt->shown()[0].text.startsWith("无法连接服务器127.0.0.1："));
            QCOMPARE(c.ended, 0);
            QCOMPARE(c.w.connectDialog()->TextUser->text(), QString("甲"));
            QCOMPARE(c.w.connectDialog()->TextSvrIP->text(), QString("127.0.0.1"));
            // Opened from the menu, the dialog is a fresh one.
            c.w.connectDialog()->CmdCancel_Click();
            c.w.ShowConnectDialog();
            QCOMPARE(c.w.connectDialog()->TextUser->text(), QString());
            QCOMPARE(c.w.connectDialog()->TextSvrIP->text(), QString());
        }
        {
            // Reopening the dialog and cancelling keeps the window with a closed socket.
            ClientUnderTest c;
            QVERIFY(c.logIn());
            c.prompt->clear();
            c.w.ShowConnectDialog();
            c.w.connectDialog()->CmdCancel_Click();
            QVERIFY(c.w.isVisible());
            QCOMPARE(c.w.Panel1->text(), QString("服务器连接状态：连接成功。"));
            ChooseRow(c.w.List1, 0);
            QCOMPARE(c.texts(), QStringList{"还没有连接数据库，不能发送请求！"});
            // The About box is one modeless window.
            c.w.ShowAbout();
            frmAbout* about = c.w.aboutBox();
            c.w.ShowAbout();
            QCOMPARE(c.w.aboutBox(), about);
            QVERIFY(about->isVisible() && !about->isModal());
            QCOMPARE(about->windowTitle(), QString("关于 orvaneclient"));
            about->close();
            // Exit asks first.
            c.prompt->clear();
            c.prompt->answerNo();
            c.w.ConfirmExit();
            QCOMPARE(c.ended, 0);
            c.prompt->answerYes();
            c.w.ConfirmExit();
            QCOMPARE(c.ended, 1);
            QVERIFY(shownAs(c.prompt->shown()[0], "是否要退出程序？", PromptIcon::Question, "退出"));
        }
        {
            // "取消" at start ends the program.
            ClientUnderTest c;
            c.w.connectDialog()->CmdCancel_Click();
            QCOMPARE(c.ended, 1);
        }
    }
};

} // namespace

QTEST_MAIN(TestClientWindow)
#include "test_client_window.moc"
