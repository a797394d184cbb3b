// What the manual placement windows by class and by teacher share.
#include "manual/ManualWindow.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/GridFill.h"
#include "platform/Twips.h"
#include "platform/WindowGrowth.h"
#include "platform/WindowRegistry.h"
#include "platform/NameBoxes.h"
#include "platform/Named.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace orv {

namespace {
// The status columns' widths as designed, in twips: class, course, lessons left, teacher, id.
constexpr int kDesignWidths[] = {700, 500, 400, 600, 1};
} // namespace

ManualWindow::ManualWindow(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
}

void ManualWindow::closeEvent(QCloseEvent* e) {
    if (runInProgress()) {
        e->ignore();
        return;
    }
    if (WindowRegistry::isLoaded(QStringLiteral("frmjdt")))
        WindowRegistry::unload(QStringLiteral("frmjdt"));
    // Accepted as is: the dialog's own handling would reject, which closes again.
    e->accept();
}

void ManualWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    WindowGrowth::fitOnScreen(this);
    setColumnWidths();
}

void ManualWindow::buildMainGridFrame(const QString& toolTip, int width, int height) {
    Frame6 = named(new QGroupBox(QStringLiteral("课表预览"), this), "Frame6");
    Mg = named(new TimetableGrid(Frame6), "Mg");
    Mg->setToolTip(toolTip);
    Mg->setSizeTwips(width, height);
    (new QVBoxLayout(Frame6))->addWidget(Mg);
}

void ManualWindow::buildPreviewFrame() {
    Frame8 = named(new QGroupBox(QStringLiteral("个人课表预览"), this), "Frame8");
    Mg1 = named(new TimetableGrid(Frame8), "Mg1");
    // The week in view where the room allows; each name whole, the grid
    // scrolling where it does not.
    FillGridView(*Mg1, GridRows::GrowToTexts, GridCols::ByTexts);
    (new QVBoxLayout(Frame8))->addWidget(Mg1);
}

void ManualWindow::buildStatusView() {
    Frame7 = named(new QGroupBox(QStringLiteral("当前状态"), this), "Frame7");
    DataGrid1 = named(new QTableView(Frame7), "DataGrid1");
    Adodc1 = named(new QSqlQueryModel(this), "Adodc1");
    DataGrid1->setModel(Adodc1);
    DataGrid1->verticalHeader()->hide();
    // Rows of one line, and their heads and two whole rows at least above the
    // scroll bar that long names bring; more rows scroll, so a screen of 768
    // pixels still holds the window.
    constexpr int shownRows = 2;
    QHeaderView* heads = DataGrid1->horizontalHeader();
    QStyleOptionHeader head;
    head.initFrom(heads);
    head.text = QStringLiteral("班级名");
    const int headHeight = heads->style()->sizeFromContents(QStyle::CT_HeaderSection, &head, QSize(), heads).height();
    DataGrid1->verticalHeader()->setDefaultSectionSize(DataGrid1->fontMetrics().height() + 6);
    DataGrid1->setMinimumHeight(2 * DataGrid1->frameWidth() + headHeight
                                + shownRows * DataGrid1->verticalHeader()->defaultSectionSize()
                                + DataGrid1->horizontalScrollBar()->sizeHint().height());
    (new QVBoxLayout(Frame7))->addWidget(DataGrid1);
    DataGrid1->installEventFilter(this); // the columns share a new width again
}

void ManualWindow::buildRecordFrame() {
    Frame1 = named(new QGroupBox(QStringLiteral("排课记录"), this), "Frame1");
    List1 = named(new QListWidget(Frame1), "List1");
    (new QVBoxLayout(Frame1))->addWidget(List1);
    Frame1->hide();
}

void ManualWindow::buildChoiceFrame(const QString& title, QListWidget** grades) {
    Frame2 = named(new QGroupBox(title, this), "Frame2");
    if (grades)
        *grades = named(new QListWidget(Frame2), "List4");
    List2 = named(new QListWidget(Frame2), "List2");
    List3 = named(new QListWidget(Frame2), "List3");
    List3->setStyleSheet(QStringLiteral("color: red;"));
    Command2 = named(new QPushButton(QStringLiteral(">"), Frame2), "Command2");
    Command3 = named(new QPushButton(QStringLiteral(">>>"), Frame2), "Command3");
    Command4 = named(new QPushButton(QStringLiteral("<"), Frame2), "Command4");
    Command5 = named(new QPushButton(QStringLiteral("<<<"), Frame2), "Command5");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Command2, Command3, Command4, Command5})
        buttons->addWidget(b);
    auto* row = new QHBoxLayout(Frame2);
    if (grades)
        row->addWidget(*grades);
    row->addWidget(List2);
    row->addLayout(buttons);
    row->addWidget(List3);
}

void ManualWindow::buildCourseFrame() {
    Frame3 = named(new QGroupBox(QStringLiteral("课程选择"), this), "Frame3");
    Combo1 = named(new QComboBox(Frame3), "Combo1");
    Combo1->setStyleSheet(QStringLiteral("color: red;"));
    (new QHBoxLayout(Frame3))->addWidget(Combo1);
    Combo2 = named(new QComboBox(Frame3), "Combo2");
    Combo3 = named(new QComboBox(Frame3), "Combo3");
    Command7 = named(new QPushButton(QStringLiteral("确定"), Frame3), "Command7");
    for (const char* text : {"将", "安排到星期", "第", "节"})
        (new QLabel(QString::fromUtf8(text), Frame3))->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Combo2, Combo3, Command7})
        w->hide();
}

void ManualWindow::buildModeFrame(bool vertical, bool byClass, const QString& otherWindow) {
    Frame10 = named(new QGroupBox(QStringLiteral("预排方式"), this), "Frame10");
    Option1 = named(new QRadioButton(QStringLiteral("按班预排"), Frame10), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("按人预排"), Frame10), "Option2");
    QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(Frame10)) : new QHBoxLayout(Frame10);
    layout->addWidget(Option1);
    layout->addWidget(Option2);
    QRadioButton* own = byClass ? Option1 : Option2;
    QRadioButton* other = byClass ? Option2 : Option1;
    own->setChecked(true);
    connect(other, &QRadioButton::clicked, this, [this, own, otherWindow] {
        if (WindowRegistry::show(otherWindow))
            hide();
        own->setChecked(true);
    });
}

void ManualWindow::buildHintFrame(const QString& hint6, const QString& hint5_0, const QString& hint5_1,
                                  const QString& hint4) {
    Frame5 = named(new QGroupBox(QStringLiteral("友情提示"), this), "Frame5");
    // The wrapped lines keep the height they need and scroll when the frame
    // is shorter: squeezed, each line would draw into its neighbours.
    auto* scroll = new QScrollArea(Frame5);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* lines = new QWidget;
    Label6 = named(new QLabel(hint6, lines), "Label6");
    Label5_0 = named(new QLabel(hint5_0, lines), "Label5_0");
    Label5_1 = named(new QLabel(hint5_1, lines), "Label5_1");
    Label4 = named(new QLabel(hint4, lines), "Label4");
    auto* layout = new QVBoxLayout(lines);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QLabel* l : {Label6, Label5_0, Label5_1, Label4}) {
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    layout->addStretch(1);
    scroll->setWidget(lines);
    scroll->setMinimumHeight(2 * fontMetrics().lineSpacing());
    (new QVBoxLayout(Frame5))->addWidget(scroll);
}

QString ManualWindow::selectedText(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

QStringList ManualWindow::itemTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void ManualWindow::setColumnWidths() {
    // The designed widths, each widened to its heading and longest text (a
    // long class, course or teacher name); the id column stays hidden.
    for (int c = 0; c < 5 && c < Adodc1->columnCount(); ++c) {
        DataGrid1->setColumnWidth(c, twipsToPixels(kDesignWidths[c]));
        if (c < 4) {
            DataGrid1->resizeColumnToContents(c);
            DataGrid1->setColumnWidth(c, std::max(twipsToPixels(kDesignWidths[c]), DataGrid1->columnWidth(c)));
        }
    }
    wrapStatusColumns();
}

void ManualWindow::wrapStatusColumns() {
    // Where the names are wider than the view, the teachers' and the
    // courses' wrap between their words, down to their longest word, then
    // the class names between their characters, down to their heading: the
    // status reads whole without sideways scrolling, the class names keeping
    // the most room that leaves.
    constexpr int kClassColumn = 0, kCourseColumn = 1, kTeacherColumn = 3;
    const int columns = std::min(kTeacherColumn + 1, Adodc1->columnCount());
    const int room = DataGrid1->width() - 2 * DataGrid1->frameWidth()
                     - DataGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DataGrid1);
    int need = 0;
    for (int c = 0; c < columns; ++c)
        need += DataGrid1->columnWidth(c);
    const int full = need;
    const QFontMetricsF metrics(DataGrid1->font());
    const int margin = 2 * (DataGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, DataGrid1) + 1) + 1;
    const int gridLine = DataGrid1->showGrid() ? 1 : 0; // drawn within the column
    for (const int c : {kTeacherColumn, kCourseColumn, kClassColumn}) {
        if (c >= columns || need <= room)
            break;
        int least = std::max(DataGrid1->horizontalHeader()->sectionSizeHint(c), twipsToPixels(kDesignWidths[c]));
        for (int r = 0; c != kClassColumn && r < Adodc1->rowCount(); ++r)
            for (const QString& word : Adodc1->index(r, c).data().toString().split(u' ', Qt::SkipEmptyParts))
                least = std::max(least, int(std::ceil(metrics.horizontalAdvance(word))) + margin + gridLine);
        const int width = DataGrid1->columnWidth(c);
        const int narrower = std::max(least, width - (need - room));
        if (narrower < width) {
            DataGrid1->setColumnWidth(c, narrower);
            need -= width - narrower;
        }
    }
    // Rows of one line are measured once and scroll a row at a time; rows of
    // wrapped names each as tall as they need, scrolling by the pixel, so
    // that a row taller than the view reads whole too.
    const bool wrap = need < full;
    if (wrap != m_statusWraps) {
        DataGrid1->verticalHeader()->setSectionResizeMode(wrap ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
        DataGrid1->setVerticalScrollMode(wrap ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
    }
    m_statusWraps = wrap;
}

bool ManualWindow::eventFilter(QObject* obj, QEvent* e) {
    if (obj == DataGrid1 && e->type() == QEvent::Resize)
        setColumnWidths();
    return QDialog::eventFilter(obj, e);
}

void ManualWindow::keepEntriesWhole(std::initializer_list<QListWidget*> lists, QListWidget* widest) {
    const int need = LongestEntryWidth(*widest);
    for (QListWidget* l : lists)
        l->setMinimumWidth(std::max(need, LongestEntryWidth(*l)));
}

void ManualWindow::wrapLongNames(std::initializer_list<QListWidget*> lists, QListWidget* names) {
    const QStringList all = itemTexts(names);
    const QStringList ordinary = OrdinaryNames(all);
    const int width = LongestEntryWidthAmong(*names, ordinary);
    for (QListWidget* l : lists) {
        l->setMinimumWidth(width);
        l->setWordWrap(true);
        l->setTextElideMode(Qt::ElideNone);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Laid out again at every width, so that a long name wraps where the list ends.
        l->setResizeMode(QListView::Adjust);
        // Entries of one line may all be measured as one; a wrapped name is taller.
        if (ordinary.size() < all.size())
            l->setUniformItemSizes(false);
    }
}

std::optional<SchoolShape> ManualWindow::fillDayAndPeriodBoxes(JetDb& db) {
    std::optional<SchoolShape> shape = SchoolShape::read(db);
    if (shape) {
        for (int d = 1; d <= shape->days(); ++d)
            Combo2->addItem(QString::number(d));
        for (int p = 1; p <= shape->periodsPerDay(); ++p)
            Combo3->addItem(QString::number(p));
    }
    return shape;
}

int ManualWindow::boxNumber(const QComboBox* box, int max) {
    return WholeNumber(box->currentText(), 1, max).value_or(0);
}

void ManualWindow::rebuildEmptyLessonTotals(JetDb& db, const QString& column) {
    Transaction tx(db);
    db.exec(QStringLiteral("Drop table kktmp"));
    db.exec(QStringLiteral("select sum(kss) as kkks,%1 into kktmp from rkqk group by %1;").arg(column));
    tx.commit();
}

void ManualWindow::showStatus(const QString& where, const QVariantList& params, const QString& order) {
    JetDb db = Session::db();
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("select bjm as 班级名,kcm as 课程,kss as 课时,jsm as 教师,id from rktmp where %1 order by %2")
                  .arg(where, order));
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(q.lastError().text());
    Adodc1->setQuery(std::move(q));
    while (Adodc1->canFetchMore())
        Adodc1->fetchMore();
}

void ManualWindow::showCourseLeft(const QString& column, const QString& order) {
    QStringList alternatives;
    QVariantList params{Combo1->currentText().trimmed()};
    for (const QString& name : itemTexts(List3)) {
        alternatives << column + QStringLiteral("=?");
        params << name;
    }
    showStatus(QStringLiteral("kss>0 and kcm=? and (%1)").arg(alternatives.join(QStringLiteral(" or "))), params,
               order);
}

void ManualWindow::tellCoursePlaced(const QString& course) {
    Prompt::message(course + QStringLiteral("已排好,请重新选择课程！"), PromptIcon::Information, QStringLiteral("ORVANE"));
}

void ManualWindow::shapePreview(int periods, int days) {
    Mg1->setRows(periods + 1);
    Mg1->setCols(days + 1);
    for (int p = 1; p <= periods; ++p) {
        Mg1->setTextMatrix(p, 0, QString::number(p));
        Mg1->setRowHeightTwips(p, roundHalfEven(double(Mg->heightTwips() - 1500) / Mg->rows()));
    }
    for (int d = 1; d <= days; ++d) {
        Mg1->setTextMatrix(0, d, WeekdayName(d));
        Mg1->setColWidthTwips(d, roundHalfEven(double(Mg->widthTwips() + 300) / Mg->cols()));
    }
    Mg1->setColWidthTwips(0, kPreviewHeadingTwips);
}

QString ManualWindow::previewTitle(const QString& name) {
    // A free cell and an empty lesson (a blank teacher) name nobody.
    return name == SlotMarkers::kFree || name.trimmed().isEmpty() ? QStringLiteral("空白课程表")
                                      : ShownHeading(QString(), name, QStringLiteral("的课程表"));
}

} // namespace orv
