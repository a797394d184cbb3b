/*
 * Builds the shared report window from a twips layout and wires its controls. The grade box
 * refills the ticked name list. The list and the navigation buttons pick a name, and the
 * subclass's drawName draws it. 预览, 打印 and 打印所选 pass the current or ticked names to the subclass's
 * output methods. Navigation state lives in the WindowRegistry under the window's name, so it
 * lasts beyond the dialog. Database failures in the steps are caught by guarded and shown, and the
 * window stays open.
 */
#include "reports/ReportFrame.h"
#include "platform/workbook/SheetPrinter.h"
#include "core/ErrorReport.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/TickAllList.h"
#include "platform/FittingText.h"
#include "platform/Prompt.h"
#include "platform/GridFill.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowGrowth.h"
#include "platform/WindowRegistry.h"
#include "platform/CurrentRowDrive.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

namespace orv {

namespace {
const QString kNoSettings = QStringLiteral("还没输好数据！推荐您先填写Excel表格，然后从Excel表格中导入数据！");
const QString kPrintTip = QStringLiteral("按住CTRL点击一次打印，可以打印列表中的所选课表！");

QRect pixels(const QRect& twips) {
    return {twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
            twipsToPixels(twips.height())};
}

QGroupBox* makeFrame(QWidget* parent, const QString& name, const QString& caption, const QRect& twips) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    f->setGeometry(pixels(twips));
    return f;
}

// Shift, Alt and Meta are masked in, so Ctrl alone gives true and Ctrl+Shift gives false.
// Modifiers outside the mask, such as the keypad flag, are ignored.
bool ctrlAlone(Qt::KeyboardModifiers m) {
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
           == Qt::ControlModifier;
}
} // namespace

ReportFrame::ReportFrame(const QString& windowName, NameKind kind, const ReportFrameLayout& layout, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_nav(kind, WindowRegistry::state<NavigatorState>(windowName)) {
    setObjectName(windowName);
    buildControls(layout);
}

void ReportFrame::buildControls(const ReportFrameLayout& l) {
    setWindowTitle(l.caption);
    resize(twipsToPixels(l.window.width()), twipsToPixels(l.window.height()));

    Frame2 = makeFrame(this, QStringLiteral("Frame2"), QStringLiteral("课表信息"), l.infoFrame);
    // A heading that names a long school and a long class shrinks to the
    // readable size and then takes a second line, never cut: the grid starts
    // below the room of two lines.
    Label1 = new FittingLabel(Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(QFont(QStringLiteral("宋体"), 12, QFont::Bold));
    QFont readable = Label1->font();
    readable.setPointSizeF(kReadablePoints);
    const QRect heading = pixels(l.heading), grid = pixels(l.grid);
    // With heading.top() at 10 px and a readable line spacing of 14 px, the grid starts no higher
    // than 10 + 28 + 2 = 40 px. The label then fills everything down to the grid.
    const int gridTop = std::max(grid.top(), heading.top() + 2 * QFontMetrics(readable).lineSpacing() + 2);
    Label1->setGeometry(heading.left(), heading.top(), heading.width(), gridTop - heading.top());
    Mg = new TimetableGrid(Frame2);
    Mg->setObjectName(QStringLiteral("Mg"));
    // The grid keeps the layout's bottom edge and loses at the top whatever the heading took.
    Mg->setGeometry(grid.left(), gridTop, grid.width(), grid.bottom() + 1 - gridTop);

    QGroupBox* listFrame = makeFrame(this, l.listFrameName, l.listFrameCaption, l.listFrame);
    List1 = new QListWidget(listFrame);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(pixels(l.list));
    List1->viewport()->installEventFilter(this);
    AttachTickAll(*List1);
    // A press draws its name (eventFilter); keys and typing draw the name they reach.
    DriveByCurrentRow(
        List1, [this](int row) {
            // Row 0 is the tick-all entry, not a name, so moving onto it draws nothing.
            if (row > 0)
                showPressed(List1->item(row)->text());
        },
        ListMouse::Window);

    QGroupBox* gradeFrame = makeFrame(this, l.gradeFrameName, QStringLiteral("选择年级"), l.gradeFrame);
    Combo1 = new QComboBox(gradeFrame);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(pixels(l.combo));
    // Only the user's choice refills the list.
    connect(Combo1, &QComboBox::activated, this, [this] { gradeChosen(); });
    // Whichever of the two frames the layout names "Frame3" becomes Frame3, and the other one
    // becomes Frame4.
    const bool listIsFrame3 = l.listFrameName == QStringLiteral("Frame3");
    Frame3 = listIsFrame3 ? listFrame : gradeFrame;
    Frame4 = listIsFrame3 ? gradeFrame : listFrame;

    Frame1 = makeFrame(this, QStringLiteral("Frame1"), QStringLiteral("课表管理"), l.buttonFrame);
    const QStringList captions{QStringLiteral("第一"), QStringLiteral("向上"), QStringLiteral("向下"),
                               QStringLiteral("最后"), QStringLiteral("预览"), QStringLiteral("打印"),
                               QStringLiteral("打印所选"), QStringLiteral("关闭(&C)")};
    QList<QPushButton*> buttons;
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QPushButton(captions[i], Frame1);
        b->setObjectName(i < 7 ? QStringLiteral("Command%1").arg(i + 1) : QStringLiteral("cmdClose"));
        b->setAutoDefault(false);
        // All buttons sit on one row 240 twips down in their frame. value(i) gives 0 for any index
        // that buttonX lacks.
        b->setGeometry(pixels({l.buttonX.value(i), 240, l.button.width(), l.button.height()}));
        buttons << b;
    }
    Command1 = buttons[0];
    Command2 = buttons[1];
    Command3 = buttons[2];
    Command4 = buttons[3];
    Command5 = buttons[4];
    Command6 = buttons[5];
    Command7 = buttons[6];
    cmdClose = buttons[7];
    Command6->setToolTip(kPrintTip);
    // Command6 has no clicked connection. Its release is handled in eventFilter, so any mouse
    // button and the Ctrl modifier can be seen there.
    Command6->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, [this] { ShowTimetableAt(m_nav.firstPosition()); });
    connect(Command2, &QPushButton::clicked, this, [this] { ShowTimetableAt(m_nav.previousPosition()); });
    connect(Command3, &QPushButton::clicked, this, [this] { ShowTimetableAt(m_nav.nextPosition()); });
    connect(Command4, &QPushButton::clicked, this, [this] { ShowTimetableAt(m_nav.lastPosition()); });
    connect(Command5, &QPushButton::clicked, this, [this] { previewName(CurrentName()); });
    connect(Command7, &QPushButton::clicked, this, [this] { PrintTickedTimetables(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void ReportFrame::closeEvent(QCloseEvent* e) { e->accept(); }

// Only DbError is caught; any other exception thrown by the step passes on to the caller.
bool ReportFrame::guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const DbError& e) {
        reportDbError(e.message());
        return false;
    }
}

void ReportFrame::load() {
    guarded([this] {
        JetDb db = Session::db();
        const auto shape = SchoolShape::read(db);
        // Without settings the lambda returns before anything is filled, but openLargeEnough still
        // runs on the empty controls.
        if (!shape) {
            Prompt::message(kNoSettings, PromptIcon::Information, QStringLiteral("orvane"));
            return;
        }
        shapeGrid(*shape);
        FillGridView(*Mg);
        FillGradeCombo();
        FillNameList(ReportNames::kAllGrades);
        ShowTimetableAt(0);
    });
    openLargeEnough();
}

void ReportFrame::openLargeEnough() {
    // The list and the grade box widen to the longest name; the window's
    // right edge moves with them.
    QWidget* listFrame = List1->parentWidget();
    QWidget* gradeFrame = Combo1->parentWidget();
    WidenForLongestEntry(*this, *List1, {listFrame, gradeFrame});
    // The timetable takes the room the window gains; the list grows taller
    // beside it, the grade box and the buttons stay below them.
    new WindowGrowth(this, {{Frame2, 0, 0, 1, 1},
                            {Label1, 0, 0, 1, 0},
                            {Mg, 0, 0, 1, 1},
                            {listFrame, 1, 0, 0, 1},
                            {List1, 0, 0, 0, 1},
                            {gradeFrame, 1, 1, 0, 0},
                            {Frame1, 0, 1, 1, 0}});
    // The growth helper is installed before this resize, so the extra room the grid needs is
    // handed out by its rules.
    resize(size() + GridShortfall(*Mg));
}

bool ReportFrame::putOut(const QString& name, const QString& sheet, SheetFill fill,
                         ExcelTemplateOutput::Ending ending, const QString& printerText) {
    return ExcelTemplateOutput::run({sheet, ending, printerText}, [&](Worksheet& target) {
        JetDb db = Session::db();
        // No area from the fill means there are no settings, so the message is shown and nothing
        // is returned.
        const auto area = fill(target, db, m_kind, name);
        if (!area)
            Prompt::message(kNoSettings, PromptIcon::Information, QStringLiteral("orvane"));
        return area;
    });
}

void ReportFrame::previewAll(const QStringList& names, const QString& sheet, SheetFill fill) {
    ExcelTemplateOutput::previewAll({sheet, ExcelTemplateOutput::Ending::PreviewAndClose, QString()}, int(names.size()),
                                    [&](int i, Worksheet& target) {
                                        JetDb db = Session::db();
                                        const auto area = fill(target, db, m_kind, names[i]);
                                        if (!area)
                                            Prompt::message(kNoSettings, PromptIcon::Information, QStringLiteral("orvane"));
                                        return area;
                                    });
}

void ReportFrame::FillGradeCombo() {
    JetDb db = Session::db();
    const QStringList entries = ReportNames::GradeEntries(db);
    // No signal of the box fires while it is cleared and refilled; only a user's activation
    // reaches gradeChosen.
    const QSignalBlocker block(Combo1);
    Combo1->clear();
    Combo1->addItems(entries);
    Combo1->setCurrentIndex(0);
}

void ReportFrame::FillNameList(const QString& filter) {
    JetDb db = Session::db();
    FillTickAllList(*List1, ReportNames::kTickAll,
                    ReportNames::FilteredNames(db, m_kind, filter, QDate::currentDate()));
}

void ReportFrame::gradeChosen() {
    guarded([this] {
        FillNameList(Combo1->currentText());
        // The first row is made current and ticking then follows the first entry, so a fresh list
        // starts from its tick-all entry.
        List1->setCurrentRow(0);
        TickAllByFirstEntry(*List1, 0);
    });
}

void ReportFrame::ShowTimetableAt(int p) {
    guarded([&] {
        JetDb db = Session::db();
        // A position outside the list, including any position when the list is empty, returns
        // nothing, and the grid keeps what it shows.
        if (const auto name = m_nav.showAt(db, p))
            drawName(*name);
    });
}

void ReportFrame::showPressed(const QString& name) {
    // navPosition goes back to 0 but navLast is kept, so 向下 after a press shows navigation
    // position 1 whatever the pressed name's place.
    m_nav.state().navPosition = 0;
    m_nav.state().currentName = name;
    guarded([&] { drawName(name); });
}

void ReportFrame::PrintTickedTimetables() {
    QStringList ticked;
    // The scan starts at row 1, past the tick-all entry.
    for (int i = 1; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked)
            ticked << List1->item(i)->text();
    if (ticked.isEmpty())
        return;
    // Without a printer nothing is printed. A yes to the question previews every ticked name
    // together instead.
    if (!SheetPrinter::hasPrinter()) {
        // The way round a missing printer must give every ticked name, not
        // the one shown: the preview offered holds them all.
        if (Prompt::question(noPrinterText() + QStringLiteral("\n也可以预览所选的%1张课表，在预览窗口中点打印按钮，"
                                                              "把它们打印成PDF文件。是否预览？")
                                                   .arg(ticked.size()),
                             PromptIcon::Information, QStringLiteral("orvane")))
            previewNames(ticked);
        return;
    }
    for (int i = 1; i < List1->count(); ++i) {
        if (List1->item(i)->checkState() != Qt::Checked)
            continue;
        {
            // The blocker keeps the row change from drawing through DriveByCurrentRow. It closes
            // before drawName, so the name is drawn just once.
            const QSignalBlocker quiet(List1); // drawn below, once
            List1->setCurrentRow(i);
        }
        // Setting the current name first makes drawName and printName both work on row i.
        m_nav.state().currentName = List1->item(i)->text();
        // A failure ends the whole loop; the names after it are not printed.
        // A print that failed (no printer) has said so once: the next names
        // would only repeat it.
        if (!guarded([&] { drawName(CurrentName()); }) || !printName(CurrentName()))
            return;
    }
}

bool ReportFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse events are looked at: they reach live widgets alone.
    if (event->type() == QEvent::MouseButtonPress && watched == List1->viewport()) {
        // The press is handled before the list's own handling, which runs after this filter
        // returns false.
        auto* e = static_cast<QMouseEvent*>(event);
        // The press comes before the click's tick handling: back to the
        // start of the navigation, then the pressed name drawn.
        m_nav.state().navPosition = 0;
        // A press with any button other than the left one draws the current item instead of the
        // item under the mouse.
        QListWidgetItem* item = List1->currentItem();
        if (e->button() == Qt::LeftButton) {
            item = List1->itemAt(e->position().toPoint());
            if (item)
                List1->setCurrentItem(item);
        }
        // A press on the tick-all row or on empty space below the items draws nothing.
        if (item && List1->row(item) > 0)
            showPressed(item->text());
    } else if (event->type() == QEvent::MouseButtonRelease && watched == Command6) {
        auto* e = static_cast<QMouseEvent*>(event);
        // A release outside the button cancels it, as an ordinary click would.
        if (Command6->rect().contains(e->position().toPoint())) {
            // Any button prints; the button's own click (left only) is not used.
            Command6->setDown(false);
            if (ctrlAlone(e->modifiers()))
                PrintTickedTimetables();
            else
                printName(CurrentName());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orv
