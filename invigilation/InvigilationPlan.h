#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace orv {

class JetDb;

// What 添加 and 删除 act on: the planner's options Option1 .. Option5.
enum class PlanOption { Date, Subject, Room, Teacher, Time };

// A highlight mark of a grid cell and the colour a cell shows. Marks and
// colours are kept apart: resetting the marks leaves the colours on screen.
enum class CellShade { None, Red, White };

struct PlanCell {
    QString text;
    CellShade color = CellShade::None;
};

// One entry of the invigilator list: a teacher (a pair in double
// supervision) and the number of exam cells that hold it.
struct Invigilator {
    QString name;
    int count = 0;
    friend bool operator==(const Invigilator&, const Invigilator&) = default;
};

// The invigilation planner without its window: the grid of rooms (rows 3
// on, names in column 0) against exams (columns 1 to ExamCount; rows 0 to 2
// hold dates, subjects and times), the invigilator list, the counts, the
// picked cell and the summary line, with every rule of the planner's
// structural edits, its reload and its hand edits. Messages and questions go
// through the prompt layer.
class InvigilationPlan {
public:
    static constexpr int kFirstRoomRow = 3;
    static constexpr int kDesignRows = 9;
    static constexpr int kDesignCols = 7;
    static constexpr int kTimeColWidth = 1100;

    InvigilationPlan();

    // Opening: rooms are the classes of rkqk, the list its teachers in name
    // order (a teacher added by hand later goes to the top).
    void open(JetDb& db, const QDate& today = QDate::currentDate());

    // --- grid ---
    int rows() const { return int(m_cells.size()); }
    int cols() const { return m_cols; }
    QString text(int r, int c) const;
    void setText(int r, int c, const QString& text);
    CellShade color(int r, int c) const;
    int colWidth(int c) const; // twips; 0 means the grid's default width
    void setColWidth(int c, int twips);
    void setRows(int n);
    void setCols(int n);
    void insertRow(int at, const QStringList& texts);
    void removeRow(int r);
    bool isRoomRow(int r) const { return r >= kFirstRoomRow && r <= roomCount + 2; }
    bool isExamCol(int c) const { return c >= 1 && c <= examCount; }

    // --- list (Mg1 row i + 1 is entry i) ---
    const QVector<Invigilator>& list() const { return m_list; }
    QVector<Invigilator>& list() { return m_list; }
    // The index of the first entry with that name, or -1.
    int findEntry(const QString& name) const;
    int listNameWidth = 980;

    // --- form values ---
    int roomCount = 0;
    int invigilatorCount = 0;
    int examCount = 0;
    int chosenListRow = 0;
    int pickedRow = 0;
    int pickedCol = 0;
    QString pickedText;
    bool exchangePending = false;
    bool doubleSupervision = false;

    PlanOption option = PlanOption::Date;
    QString entryCaption; // caption of Frame4
    QString entryText;    // Text1
    QString summary;      // Label1

    // Option click: the entry box's caption and proposal for the option.
    void chooseOption(PlanOption option, const QDate& today = QDate::currentDate());
    static QString optionCaption(PlanOption option);

    // 添加 with the entry box's text; false when refused with a message.
    bool add(const QString& t);
    // 删除 at the grid's current cell (row, col) or the chosen list row.
    void remove(int currentRow, int currentCol);
    void tidyDateRow();
    void clearInvigilatorCells(const QString& name);

    // The summary line; the average with one decimal digit always ("0.0")
    // when fixedDecimal, else a whole average ends in ".".
    void rebuildSummary(bool fixedDecimal = false);
    QString openingSummary() const;
    static QString averageText(int product, int divisor, bool fixedDecimal);

    // The saved table put back: records in insertion order, each a list of
    // field texts, fieldCount fields. Fewer than three records give the
    // header rows alone.
    void reload(const QVector<QStringList>& records, int fieldCount);
    // 导入: the saved table put back in place of the plan on screen. Nothing
    // saved yet (fewer than three records) is said and changes nothing; a
    // plan changed since it was opened or imported is replaced only after a
    // Yes. True when the plan now holds the saved table.
    bool importSaved(const QVector<QStringList>& records, int fieldCount);
    // Whether the grid, the list or the mode differ from what the opening or
    // the last reload made of them: work that only a save would keep.
    bool changedSinceLoaded() const;

    // What a save writes: rows 0 to RoomCount + 2, cells 0 to ExamCount of
    // each; cells the grid lacks are empty texts.
    QVector<QStringList> rowsToSave() const;

    // The mode toggle. Pairs are formed of neighbours of the list on screen
    // (opened, imported or added by hand), and switching back gives that list
    // again; `teachers` (the distinct teachers of rkqk in name order) stand
    // in only where the plan holds no such list. Every count starts at 0.
    void toggleSupervision(const QStringList& teachers);
    // The people the list names: a pair counts two.
    int supervisorCount() const;
    static QString pairText(const QString& first, const QString& second);

    // 刷新: marked cells turn white.
    void refreshHighlights();
    // 考场上移 / 考场下移 on the picked room; only texts move.
    void moveRoomUp();
    void moveRoomDown();

    // --- hand edits ---
    void click(int r, int c);
    // Picks the cell and arms the exchange; true when the cell editor opens.
    bool doubleClick(int r, int c);
    // The cell editor's text written into the picked cell; false when a
    // duplicate refused it (the editor closes either way).
    bool commitEditor(const QString& s);
    void ctrlClick(int r, int c);
    // A click on list row `row` whose current cell shows `cellText`.
    void listClick(int row, const QString& cellText);
    void listDoubleClick(int row, int col);
    void highlight(const QString& name);
    bool teacherInExam(const QString& name, int col) const;
    void releaseTeacherExam(const QString& name);
    void addTeacherExam(const QString& name);

    CellShade mark(int r, int c) const;
    // Forgets every mark, sized to the current rooms and exams.
    void resetMarks();

private:
    QString& cell(int r, int c) { return m_cells[r][c].text; }
    void setColor(int r, int c, CellShade shade);
    void setMark(int r, int c, CellShade shade);
    void swapRooms(int a, int b);
    void exchangeCells(const QString& t, int r, int c);
    void adjustRoomCount(const QString& typed);
    void adjustExamCount(const QString& typed);
    void deleteHeaderCell(int row, int c, const QString& message);
    void restoreHeaderRows();
    int firstEmptyInRow(int row);
    // What the plan holds of the clerk's work, to tell a change.
    struct Content {
        QVector<QStringList> texts;
        QVector<Invigilator> list;
        bool doubleSupervision = false;
        friend bool operator==(const Content&, const Content&) = default;
    };
    Content content() const;

    QVector<QVector<PlanCell>> m_cells;
    QVector<int> m_widths;
    int m_cols = 0;
    QVector<Invigilator> m_list;
    // The single list that the pairs on screen were formed of.
    QStringList m_singles;
    QVector<QVector<CellShade>> m_marks;
    Content m_loaded;
};

} // namespace orv
