/*
 * Holds the invigilation plan as plain data: a grid of cells whose rows 0 to 2 carry dates,
 * subjects and times and whose rows from kFirstRoomRow carry rooms, plus the invigilator list with
 * per-entry cell counts, the room, exam and invigilator counts, and a summary line. open fills it
 * from the database through PlanStore, and reload fills it from saved records. Both then snapshot
 * content() into m_loaded, and changedSinceLoaded compares against that snapshot. Every edit (add,
 * remove, click, doubleClick, commitEditor, ctrlClick, toggleSupervision) keeps the counts and the
 * list counts in step and rebuilds the summary. Highlight marks live in m_marks, apart from the
 * cell colours. User messages and Yes/No questions go through Prompt, and a No leaves the plan as
 * it was.
 */
#include "invigilation/InvigilationPlan.h"
#include "invigilation/PlanStore.h"
#include "platform/Prompt.h"
#include <QHash>
#include <optional>

namespace orv {
namespace {

// Title passed to the prompts that ask the user to select something first, in remove and
// ctrlClick.
const QString kUpperTitle = QStringLiteral("ORVANE");
// Column 0 captions of header rows 0 to 2, indexed by row; open and restoreHeaderRows write them.
const QString kLabels[3] = {QStringLiteral("考试日期"), QStringLiteral("考试科目"), QStringLiteral("考试时间")};

void tell(const QString& text, const QString& title = QString()) {
    Prompt::message(text, PromptIcon::Information, title);
}
bool ask(const QString& text) { return Prompt::question(text, PromptIcon::Information); }

// A text made only of blanks counts as unnamed, so the count adjustments treat "  " as an emptied
// cell.
bool named(const QString& s) { return !s.trimmed().isEmpty(); }

// Month and day without leading zeros: for example, March 7 gives "3月7日".
QString todayText(const QDate& today) {
    return QStringLiteral("%1月%2日").arg(today.month()).arg(today.day());
}

} // namespace

// Columns are set before rows so that setRows sizes each new row to kDesignCols, which gives a
// blank 9 by 7 grid with the Date option chosen.
InvigilationPlan::InvigilationPlan() {
    setCols(kDesignCols);
    setRows(kDesignRows);
    chooseOption(PlanOption::Date);
}

// --- grid ---

QString InvigilationPlan::text(int r, int c) const {
    // An out-of-range read gives an empty text, so loops bounded by the counts may run past the
    // grid safely.
    if (r < 0 || c < 0 || r >= rows() || c >= m_cols)
        return QString();
    return m_cells[r][c].text;
}

// Writes outside the grid are dropped without notice.
void InvigilationPlan::setText(int r, int c, const QString& text) {
    if (r >= 0 && c >= 0 && r < rows() && c < m_cols)
        m_cells[r][c].text = text;
}

CellShade InvigilationPlan::color(int r, int c) const {
    if (r < 0 || c < 0 || r >= rows() || c >= m_cols)
        return CellShade::None;
    return m_cells[r][c].color;
}

void InvigilationPlan::setColor(int r, int c, CellShade shade) {
    if (r >= 0 && c >= 0 && r < rows() && c < m_cols)
        m_cells[r][c].color = shade;
}

int InvigilationPlan::colWidth(int c) const { return c >= 0 && c < m_widths.size() ? m_widths[c] : 0; }

void InvigilationPlan::setColWidth(int c, int twips) {
    if (c >= 0 && c < m_widths.size())
        m_widths[c] = twips;
}

// A negative size clamps to 0; every row, old or new, is resized to m_cols.
void InvigilationPlan::setRows(int n) {
    m_cells.resize(std::max(0, n));
    for (auto& row : m_cells)
        row.resize(m_cols);
}

// Shrinking drops trailing cells of every row, and the widths follow the column count.
void InvigilationPlan::setCols(int n) {
    m_cols = std::max(0, n);
    m_widths.resize(m_cols);
    for (auto& row : m_cells)
        row.resize(m_cols);
}

// Texts beyond m_cols are dropped and missing ones stay empty; at is clamped, so rows() appends.
void InvigilationPlan::insertRow(int at, const QStringList& texts) {
    QVector<PlanCell> row(m_cols);
    for (int c = 0; c < m_cols && c < texts.size(); ++c)
        row[c].text = texts[c];
    m_cells.insert(std::clamp(at, 0, rows()), row);
}

void InvigilationPlan::removeRow(int r) {
    if (r >= 0 && r < rows())
        m_cells.removeAt(r);
}

int InvigilationPlan::findEntry(const QString& name) const {
    for (int i = 0; i < m_list.size(); ++i)
        if (m_list[i].name == name)
            return i;
    return -1;
}

// --- opening ---

void InvigilationPlan::open(JetDb& db, const QDate& today) {
    // Resets the picked cell, the pending exchange and the counts before reading the database.
    exchangePending = false;
    roomCount = invigilatorCount = examCount = 0;
    chosenListRow = pickedRow = pickedCol = 0;
    pickedText.clear();
    const QStringList rooms = PlanStore::assignmentClasses(db);
    roomCount = int(rooms.size());
    // Three header rows, the rooms and one spare row; with no rooms the grid keeps its current
    // size.
    if (roomCount > 0)
        setRows(roomCount + 4);
    for (int k = 0; k < roomCount; ++k)
        setText(kFirstRoomRow + k, 0, rooms[k]);
    const QStringList teachers = PlanStore::assignmentTeachers(db);
    m_list.clear();
    m_singles.clear();
    for (const QString& t : teachers)
        m_list.append({t, 0});
    invigilatorCount = int(teachers.size());
    for (int r = 0; r < 3; ++r)
        setText(r, 0, kLabels[r]);
    // The single-mode list width, the same value toggleSupervision restores.
    listNameWidth = 980;
    chooseOption(PlanOption::Date, today);
    // examCount is 0 here, so the shorter opening summary without the average is used.
    summary = openingSummary();
    // The snapshot is taken last, so a freshly opened plan reads as unchanged.
    m_loaded = content();
}

// --- options ---

QString InvigilationPlan::optionCaption(PlanOption option) {
    switch (option) {
    case PlanOption::Date: return QStringLiteral("考试日期");
    case PlanOption::Subject: return QStringLiteral("考试科目");
    case PlanOption::Room: return QStringLiteral("考试考场");
    case PlanOption::Teacher: return QStringLiteral("监考老师");
    case PlanOption::Time: return QStringLiteral("考试时间");
    }
    return QString();
}

// today is used only by Date; Room and Teacher leave the entry box empty.
void InvigilationPlan::chooseOption(PlanOption o, const QDate& today) {
    option = o;
    entryCaption = optionCaption(o);
    switch (o) {
    case PlanOption::Date: entryText = todayText(today); break;
    case PlanOption::Subject: entryText = QStringLiteral("语文"); break;
    case PlanOption::Room:
    case PlanOption::Teacher: entryText.clear(); break;
    case PlanOption::Time: entryText = QStringLiteral("00:00-00:00"); break;
    }
}

// --- 添加 ---

int InvigilationPlan::firstEmptyInRow(int row) {
    // The scan starts at column 1 because column 0 holds the row label. A full row grows the grid:
    // with 7 columns and columns 1 to 6 filled, setCols(8) runs and 7 is returned.
    for (int c = 1; c < m_cols; ++c)
        if (text(row, c).isEmpty())
            return c;
    setCols(m_cols + 1);
    return m_cols - 1;
}

// Acts only when fewer than three rows remain, for example after every row was removed. It labels
// just the missing header rows and keeps the existing ones.
void InvigilationPlan::restoreHeaderRows() {
    if (rows() >= kFirstRoomRow)
        return;
    if (m_cols < 1)
        setCols(1);
    const int had = rows();
    setRows(kFirstRoomRow);
    for (int r = had; r < kFirstRoomRow; ++r)
        setText(r, 0, kLabels[r]);
}

bool InvigilationPlan::add(const QString& t) {
    // The duplicate check runs over every row from kFirstRoomRow, spare rows past roomCount
    // included.
    if (option == PlanOption::Room) {
        for (int r = kFirstRoomRow; r < rows(); ++r)
            if (text(r, 0) == t) {
                tell(t + QStringLiteral("已经设为考场，请重新添加其他考场！"));
                return false;
            }
        // Header rows must exist first so that the insertion at kFirstRoomRow lands below them;
        // the new room becomes the first room row.
        restoreHeaderRows();
        ++roomCount;
        rebuildSummary();
        insertRow(kFirstRoomRow, {t});
    }
    if (option == PlanOption::Time) {
        // A time goes into the first empty cell of row 2, and its column is widened to at least
        // kTimeColWidth twips; wider columns keep their width.
        const int c = firstEmptyInRow(2);
        if (colWidth(c) < kTimeColWidth)
            setColWidth(c, kTimeColWidth);
        setText(2, c, t);
    }
    if (option == PlanOption::Teacher) {
        if (findEntry(t) >= 0) {
            tell(t + QStringLiteral("老师已经有了，请重新添加其他老师！"));
            return false;
        }
        // A teacher added by hand goes to the top of the list, which is Mg1 row 1, with count 0.
        m_list.prepend({t, 0});
        ++invigilatorCount;
        rebuildSummary();
    }
    if (option == PlanOption::Date)
        setText(0, firstEmptyInRow(0), t);
    // Runs for every option, so one empty date cell always stays: with 7 columns and dates in
    // columns 1 to 6, a column is added.
    tidyDateRow();
    if (option == PlanOption::Subject) {
        // examCount rises by one per added subject, whichever column the subject lands in.
        ++examCount;
        rebuildSummary();
        setText(1, firstEmptyInRow(1), t);
    }
    return true;
}

void InvigilationPlan::tidyDateRow() {
    int c = 1;
    while (c < m_cols && !text(0, c).isEmpty())
        ++c;
    if (c >= m_cols)
        setCols(m_cols + 1);
}

// --- 删除 ---

void InvigilationPlan::remove(int currentRow, int currentCol) {
    switch (option) {
    case PlanOption::Teacher: {
        // chosenListRow is the 1-based Mg1 row, so 0 means nothing is chosen and the entry index
        // is chosenListRow - 1.
        if (chosenListRow < 1 || chosenListRow > m_list.size()) {
            tell(QStringLiteral("请先单击选择要删除的老师！"), kUpperTitle);
            return;
        }
        const QString name = m_list[chosenListRow - 1].name;
        if (!ask(QStringLiteral("是否真的删除") + name + QStringLiteral("老师？")))
            return;
        // The cells are cleared before the entry goes, over room rows and exam columns only. In
        // double mode the pair text is what gets matched.
        clearInvigilatorCells(name);
        m_list.removeAt(chosenListRow - 1);
        --invigilatorCount;
        rebuildSummary();
        return;
    }
    case PlanOption::Room:
        // Only a room row can go, so no named room drops out of the counted rows.
        if (!isRoomRow(currentRow) || currentRow >= rows()) {
            tell(QStringLiteral("请先单击选择要删除的考场！"), kUpperTitle);
            return;
        }
        if (!ask(QStringLiteral("是否真的删除") + text(currentRow, 0) + QStringLiteral("考场？")))
            return;
        // Rows below shift up by one; roomCount is floored at 0.
        removeRow(currentRow);
        roomCount = std::max(0, roomCount - 1);
        rebuildSummary();
        return;
    case PlanOption::Subject:
        if (currentCol < 1) {
            tell(QStringLiteral("请先单击选择要删除的科目！"), kUpperTitle);
            return;
        }
        // The column is checked here, so deleteHeaderCell never shows its empty message. The
        // summary is rebuilt with a fixed decimal digit.
        examCount = std::max(0, examCount - 1);
        rebuildSummary(true);
        deleteHeaderCell(1, currentCol, QString());
        return;
    case PlanOption::Time:
        deleteHeaderCell(2, currentCol, QStringLiteral("请先单击选择要删除的时间！"));
        return;
    case PlanOption::Date:
        deleteHeaderCell(0, currentCol, QStringLiteral("请先单击选择要删除的日期！"));
        return;
    }
}

void InvigilationPlan::deleteHeaderCell(int row, int c, const QString& message) {
    // Only this row shifts left: with "A","B","C" in columns 1 to 3 of 4, deleting column 1 gives
    // "B","C","". The room rows below keep their columns.
    if (c < 1) {
        tell(message, kUpperTitle);
        return;
    }
    for (int k = c; k < m_cols - 1; ++k)
        setText(row, k, text(row, k + 1));
    setText(row, m_cols - 1, QString());
}

void InvigilationPlan::clearInvigilatorCells(const QString& name) {
    // The counts may exceed the grid size, hence the bounds check inside the loop.
    for (int r = kFirstRoomRow; r <= roomCount + 2; ++r)
        for (int c = 1; c <= examCount; ++c)
            if (r < rows() && c < m_cols && text(r, c) == name)
                cell(r, c).clear();
}

// --- summary line ---

QString InvigilationPlan::averageText(int product, int divisor, bool fixedDecimal) {
    // With no invigilators the divisor becomes 1, so the average equals the number of sessions.
    if (divisor == 0)
        divisor = 1;
    // Tenths, a tie rounded away from zero, from the exact quotient.
    const long long num = 20LL * product, den = 2LL * divisor;
    // The sign is kept apart from the magnitude, so rounding is symmetric and a result that rounds
    // to zero carries no minus.
    const bool negative = (num < 0) != (den < 0) && num != 0;
    const long long n = std::llabs(num), d = std::llabs(den);
    // For example, product 7 and divisor 3 give (140+3)/6 = 23, shown as "2.3". Product 1 and
    // divisor 4 tie at 0.25 and give 3, shown as "0.3". Product 6 and divisor 3 give 20, shown as
    // "2." or, with fixedDecimal, "2.0".
    const long long tenths = (n + d / 2) / d;
    QString s = QString::number(tenths / 10) + QLatin1Char('.');
    if (fixedDecimal || tenths % 10 != 0)
        s += QString::number(tenths % 10);
    return negative && tenths != 0 ? QLatin1Char('-') + s : s;
}

QString InvigilationPlan::openingSummary() const {
    return QStringLiteral("共有%1个考场,%2个监考老师和%3门考试科目。").arg(roomCount).arg(invigilatorCount).arg(examCount);
}

void InvigilationPlan::rebuildSummary(bool fixedDecimal) {
    // The number of sessions is rooms times exams. The people count comes from supervisorCount,
    // but the average divides by list entries, so a pair counts once: 4 rooms, 3 exams and 6
    // entries show 12 sessions and "2.".
    const int product = roomCount * examCount;
    summary = QStringLiteral("共有%1个考场,%2个监考老师和%3门考试科目。共%4个场次，平均每人监考%5场！")
                  .arg(roomCount)
                  .arg(supervisorCount())
                  .arg(examCount)
                  .arg(product)
                  .arg(averageText(product, invigilatorCount, fixedDecimal));
}

// --- reload ---

void InvigilationPlan::reload(const QVector<QStringList>& records, int fieldCount) {
    exchangePending = false;
    m_cells.clear();
    // At least one column; column 0 of each record is the row label or room name, so examCount is
    // fieldCount - 1 and roomCount is the number of records minus the three header rows.
    setCols(std::max(1, fieldCount));
    examCount = std::max(0, fieldCount - 1);
    roomCount = std::max(0, int(records.size()) - 3);
    for (const QStringList& rec : records)
        insertRow(rows(), rec);
    // Fewer than three records leave only header rows, and the missing ones are filled in here.
    restoreHeaderRows();
    // Marks are resized to the new counts; the new cells carry no colour.
    resetMarks();
    m_list.clear();
    m_singles.clear();
    // One pass, room by room: an entry is made where its text first stands.
    QHash<QString, int> entryOf;
    for (int r = kFirstRoomRow; r <= roomCount + 2; ++r)
        for (int c = 1; c <= examCount; ++c) {
            auto at = entryOf.constFind(text(r, c));
            if (at == entryOf.constEnd()) {
                at = entryOf.insert(text(r, c), int(m_list.size()));
                m_list.append({text(r, c), 0});
            }
            // After the pass, each entry's count is the number of room cells in exam columns that
            // hold its exact text.
            ++m_list[*at].count;
        }
    // doubleSupervision is left as it was; only the list and m_singles are rebuilt.
    invigilatorCount = int(m_list.size());
    rebuildSummary();
    m_loaded = content();
}

bool InvigilationPlan::importSaved(const QVector<QStringList>& records, int fieldCount) {
    if (records.size() < kFirstRoomRow) {
        tell(QStringLiteral("数据库中还没有保存的监考表，没有可以导入的内容。关闭本窗口时选择保存，以后就可以导入。"));
        return false;
    }
    // The question is asked only when something changed; a No keeps the plan and returns false.
    if (changedSinceLoaded() && !ask(QStringLiteral("现在的监考表还没有保存，导入后将被替换。是否真的导入？")))
        return false;
    reload(records, fieldCount);
    return true;
}

InvigilationPlan::Content InvigilationPlan::content() const {
    // Only cell texts, the list with its counts, and the mode are compared; colours, widths and
    // marks are not, so a count change alone reads as a change.
    Content out{{}, m_list, doubleSupervision};
    out.texts.reserve(rows());
    for (const QVector<PlanCell>& row : m_cells) {
        QStringList texts;
        texts.reserve(row.size());
        for (const PlanCell& cell : row)
            texts << cell.text;
        out.texts << texts;
    }
    return out;
}

bool InvigilationPlan::changedSinceLoaded() const { return content() != m_loaded; }

QVector<QStringList> InvigilationPlan::rowsToSave() const {
    QVector<QStringList> out;
    // Every saved row has examCount + 1 fields, because text() fills cells outside the grid with
    // empty texts.
    for (int r = 0; r <= roomCount + 2; ++r) {
        QStringList row;
        for (int c = 0; c <= examCount; ++c)
            row << text(r, c);
        out << row;
    }
    return out;
}

// --- supervision mode ---

QString InvigilationPlan::pairText(const QString& first, const QString& second) {
    // The leading blank is what marks an entry as a pair elsewhere: "A" and "B" give " A B".
    return QLatin1Char(' ') + first + QLatin1Char(' ') + second;
}

void InvigilationPlan::toggleSupervision(const QStringList& teachers) {
    QStringList names;
    // Neighbours are paired in list order, and an empty list falls back to teachers. Five names
    // give two pairs: the fifth is left out of the list but kept in m_singles, and
    // invigilatorCount becomes 5 / 2 = 2.
    if (!doubleSupervision) {
        for (const Invigilator& e : std::as_const(m_list))
            names << e.name;
        if (names.isEmpty())
            names = teachers;
        m_singles = names;
        m_list.clear();
        for (int k = 0; k + 1 < names.size(); k += 2)
            m_list.append({pairText(names[k], names[k + 1]), 0});
        invigilatorCount = int(names.size()) / 2;
        listNameWidth = 1500;
        doubleSupervision = true;
        rebuildSummary();
    } else {
        doubleSupervision = false;
        // An entry added by hand in double supervision is one person (a pair's
        // text begins with its blank): it stays in the single list, first, as
        // added.
        for (const Invigilator& e : std::as_const(m_list))
            if (!e.name.startsWith(QLatin1Char(' ')))
                names << e.name;
        // The remembered singles follow in their order, skipping any name already present, so each
        // person appears once.
        for (const QString& t : m_singles.isEmpty() ? teachers : m_singles)
            if (!names.contains(t))
                names << t;
        m_singles.clear();
        m_list.clear();
        for (const QString& t : std::as_const(names))
            m_list.append({t, 0});
        invigilatorCount = int(names.size());
        rebuildSummary();
        listNameWidth = 980;
    }
}

int InvigilationPlan::supervisorCount() const {
    if (!doubleSupervision)
        return invigilatorCount;
    // A pair's text begins with its blank; a name typed by hand never does.
    int people = invigilatorCount;
    // With invigilatorCount 3 and two pair entries, the result is 5.
    for (const Invigilator& e : m_list)
        people += e.name.startsWith(QLatin1Char(' '));
    return people;
}

// --- highlights and room moves ---

CellShade InvigilationPlan::mark(int r, int c) const {
    // A cell outside the mark grid reads as unmarked.
    if (r < 0 || r >= m_marks.size() || c < 0 || c >= m_marks[r].size())
        return CellShade::None;
    return m_marks[r][c];
}

void InvigilationPlan::setMark(int r, int c, CellShade shade) {
    // The marks grow with the grid: a cell without a mark counts as unmarked.
    if (r >= m_marks.size())
        m_marks.resize(r + 1);
    if (c >= m_marks[r].size())
        m_marks[r].resize(c + 1);
    m_marks[r][c] = shade;
}

void InvigilationPlan::resetMarks() {
    // All marks become None over roomCount + 4 rows by examCount + 2 columns; the colours on
    // screen stay.
    m_marks = QVector<QVector<CellShade>>(roomCount + 4, QVector<CellShade>(examCount + 2));
}

// Red and White marks alike turn white and stay marked White. This also cancels a pending
// exchange.
void InvigilationPlan::refreshHighlights() {
    exchangePending = false;
    for (int r = kFirstRoomRow; r <= roomCount + 2; ++r)
        for (int c = 1; c <= examCount; ++c)
            if (mark(r, c) != CellShade::None) {
                setColor(r, c, CellShade::White);
                setMark(r, c, CellShade::White);
            }
}

void InvigilationPlan::highlight(const QString& name) {
    // Each cell first loses its old mark, painted white, then gains red if it holds the name, so
    // only the latest name stays red.
    for (int r = kFirstRoomRow; r <= roomCount + 2; ++r)
        for (int c = 1; c <= examCount; ++c) {
            if (mark(r, c) != CellShade::None) {
                setMark(r, c, CellShade::None);
                setColor(r, c, CellShade::White);
            }
            if (r < rows() && c < m_cols && text(r, c) == name) {
                setColor(r, c, CellShade::Red);
                setMark(r, c, CellShade::Red);
            }
        }
}

void InvigilationPlan::moveRoomUp() {
    // The first room cannot move up, and pickedRow follows the room so that repeated presses keep
    // moving it.
    if (pickedRow < 4 || pickedRow > roomCount + 2 || pickedRow >= rows())
        return;
    swapRooms(pickedRow - 1, pickedRow);
    --pickedRow;
}

void InvigilationPlan::moveRoomDown() {
    // The upper bound roomCount + 1 keeps the last room from swapping with the spare row below it.
    if (pickedRow < kFirstRoomRow || pickedRow > roomCount + 1 || pickedRow + 1 >= rows())
        return;
    swapRooms(pickedRow, pickedRow + 1);
    ++pickedRow;
}

// A room's row moves whole: its names with their highlight, so a teacher
// shown in red stays red and the row it left takes its new names' shades.
void InvigilationPlan::swapRooms(int a, int b) {
    for (int c = 0; c < m_cols; ++c) {
        // The whole PlanCell swaps, colour included, and column 0 too, so the room name moves with
        // its row.
        std::swap(m_cells[a][c], m_cells[b][c]);
        const CellShade markA = mark(a, c), markB = mark(b, c);
        setMark(a, c, markB);
        setMark(b, c, markA);
    }
}

// --- hand edits ---

void InvigilationPlan::click(int r, int c) {
    std::optional<PlanOption> o;
    // Column 0 of a room row selects Room, and any cell of a header row selects that row's option;
    // other cells keep the option.
    if (r >= kFirstRoomRow && c == 0)
        o = PlanOption::Room;
    else if (r == 0)
        o = PlanOption::Date;
    else if (r == 1)
        o = PlanOption::Subject;
    else if (r == 2)
        o = PlanOption::Time;
    if (o && *o != option)
        chooseOption(*o);
    // A pending exchange is used up by the next click whether or not it happens.
    if (exchangePending)
        exchangeCells(text(r, c), r, c);
    exchangePending = false;
    // The picked cell is updated after the exchange, because exchangeCells writes into the old
    // picked cell.
    pickedRow = r;
    pickedCol = c;
}

void InvigilationPlan::exchangeCells(const QString& t, int r, int c) {
    // Across columns, the exchange is refused when either teacher already sits in the other's
    // exam; teacherInExam shows the message. Within one column, no check is made.
    if (c != pickedCol) {
        const bool pickedThere = teacherInExam(pickedText, c);
        const bool clickedThere = teacherInExam(t, pickedCol);
        if (pickedThere || clickedThere)
            return;
    }
    if (!ask(QStringLiteral("是否真的将") + t + QStringLiteral("和") + pickedText + QStringLiteral("对调？")))
        return;
    // Only the texts swap; each name keeps its number of cells, so the list counts stay right.
    setText(pickedRow, pickedCol, t);
    setText(r, c, pickedText);
}

bool InvigilationPlan::doubleClick(int r, int c) {
    pickedRow = r;
    pickedCol = c;
    pickedText = text(r, c);
    // The exchange is armed even when the editor stays shut; header labels in column 0 are not
    // editable.
    exchangePending = true;
    if (c == 0 && r < kFirstRoomRow)
        return false;
    if (r >= kFirstRoomRow && c >= 1 && !pickedText.isEmpty())
        highlight(pickedText);
    return true;
}

bool InvigilationPlan::commitEditor(const QString& s) {
    // An empty text is accepted and writes nothing.
    if (s.isEmpty())
        return true;
    // In an exam column this refuses a teacher already in that exam; in column 0 it refuses a
    // duplicate room name.
    for (int r = kFirstRoomRow; r < rows(); ++r)
        if (r != pickedRow && text(r, pickedCol) == s) {
            tell(s + (pickedCol != 0 ? QStringLiteral("老师，本场已经安排监考，请重新修改！")
                                     : QStringLiteral("已经设为考场，请重新修改！")));
            return false;
        }
    const bool supervisorCell = pickedRow >= kFirstRoomRow && pickedCol >= 1;
    // The old occupant's count drops before the write, and the new name's count rises after it. A
    // blank name adds no entry.
    if (supervisorCell)
        releaseTeacherExam(text(pickedRow, pickedCol));
    setText(pickedRow, pickedCol, s);
    if (supervisorCell && named(s))
        addTeacherExam(s);
    if (pickedCol == 0)
        adjustRoomCount(s);
    if (pickedRow == 1)
        adjustExamCount(s);
    return true;
}

// The counts stay extents of the named rooms and exams: an inner name emptied
// keeps the count, the last one emptied lowers it to the last named one, and
// a name given past the range raises it to that row or column.
void InvigilationPlan::adjustRoomCount(const QString& typed) {
    // pickedText is the text from the double-click. With roomCount 4 (rows 3 to 6), naming row 9
    // gives 7. Emptying row 6 while rows 3 and 4 are named and row 5 is empty gives 2.
    const bool was = named(pickedText), now = named(typed);
    int count = roomCount;
    if (!was && now && pickedRow > roomCount + 2)
        count = pickedRow - 2;
    if (was && !now && pickedRow == roomCount + 2) {
        count = 0;
        for (int r = pickedRow - 1; r >= kFirstRoomRow && count == 0; --r)
            if (named(text(r, 0)))
                count = r - 2;
    }
    if (count != roomCount) {
        roomCount = count;
        rebuildSummary();
    }
}

// With examCount 3, naming column 5 gives 5. Emptying column 3 while column 2 is empty and column
// 1 is named gives 1.
void InvigilationPlan::adjustExamCount(const QString& typed) {
    const bool was = named(pickedText), now = named(typed);
    int count = examCount;
    if (!was && now && pickedCol > examCount)
        count = pickedCol;
    if (was && !now && pickedCol == examCount) {
        count = 0;
        for (int c = pickedCol - 1; c >= 1 && count == 0; --c)
            if (named(text(1, c)))
                count = c;
    }
    if (count != examCount) {
        examCount = count;
        rebuildSummary();
    }
}

void InvigilationPlan::releaseTeacherExam(const QString& name) {
    // A name not in the list changes nothing.
    const int i = findEntry(name);
    if (i >= 0)
        --m_list[i].count;
}

void InvigilationPlan::addTeacherExam(const QString& name) {
    const int i = findEntry(name);
    if (i >= 0) {
        ++m_list[i].count;
        return;
    }
    // A name not yet listed becomes a new entry at the end with count 1.
    ++invigilatorCount;
    m_list.append({name, 1});
    rebuildSummary();
}

bool InvigilationPlan::teacherInExam(const QString& name, int col) const {
    // The scan covers the subject and time rows as well as the rooms; a match shows its message
    // before returning true.
    for (int r = 1; r < rows(); ++r)
        if (text(r, col) == name) {
            tell(name + QStringLiteral("老师在这一场已有安排！"));
            return true;
        }
    return false;
}

void InvigilationPlan::ctrlClick(int r, int c) {
    // Acts only on cells in room rows and exam columns that lie inside the grid.
    if (r < kFirstRoomRow || !isExamCol(c) || r >= rows() || c >= m_cols)
        return;
    if (chosenListRow < 1 || chosenListRow > m_list.size()) {
        tell(QStringLiteral("请先选择监考老师的姓名！"), kUpperTitle);
        return;
    }
    const QString name = m_list[chosenListRow - 1].name;
    if (teacherInExam(name, c))
        return;
    // The replaced occupant loses one cell and the chosen entry gains one.
    releaseTeacherExam(text(r, c));
    setText(r, c, name);
    ++m_list[chosenListRow - 1].count;
}

void InvigilationPlan::listClick(int row, const QString& cellText) {
    chosenListRow = row;
    if (option != PlanOption::Teacher)
        chooseOption(PlanOption::Teacher);
    // This selection text replaces the summary until the next rebuild.
    summary = QStringLiteral("你现在选中的是：") + cellText;
}

void InvigilationPlan::listDoubleClick(int row, int col) {
    // A click in list column 1 or outside the entries does nothing.
    if (row < 1 || col == 1 || row > m_list.size())
        return;
    highlight(m_list[row - 1].name);
}

} // namespace orv
