#pragma once
#include "core/SchoolRoom.h"
#include "platform/JetDb.h"
#include "platform/Prompt.h"
#include <QDialog>
#include <QList>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace orv {

// The data-bound list editors (classes, teachers, course hours, assignments):
// a list `DataGrid1` over the window's record source, edit boxes bound to
// fields of the current row, the buttons "开始" "向上" "向下" "最后" "添加(&A)"
// "修改(&U)" "删除(&D)" "关闭(&C)" (`Command8` ... `Command1`) and a close
// check of each window's own. The list is read again whenever the window
// becomes active. Writes go through the database layer with bound values;
// a failed store or delete is shown and the window stays usable. A delete of
// a row that the timetable or another table still names asks first and takes
// what names it along (ListDeletes).
// What a refusal of a row adds: how the clerk leaves the refused text.
inline const QString kLetGoEditedRow =
    QStringLiteral("请改好后再保存；不改的话，再点一次别的行、修改或关闭，这一行就恢复为原来保存的内容。");
inline const QString kLetGoNewRow =
    QStringLiteral("请改好后再保存；不改的话，再点一次别的行、添加或关闭，新添加的这一行就不再保留。");

class BoundListEditor : public QDialog {
    Q_OBJECT
public:
    struct Column {
        QString caption; // empty: the field name shows
        int widthTwips;  // 0: the list's default width
    };

    // Runs the record source again and makes the first row current, then
    // sets the list's captions and widths (what activation does).
    virtual void refresh();

    int rowCount() const;
    int currentRow() const { return m_current; }
    // A value of the list's row by field name.
    QVariant value(int row, const QString& field) const;
    bool addingRow() const { return m_adding; }

    // The buttons.
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    void addRow();
    void modifyRow();
    void deleteRow();
    void closeClicked();
    // A click on a row of the list.
    void selectRow(int row);

protected:
    enum class DeleteStyle { DeleteOnly, StoreThenDelete, StoreDeleteNext };

    BoundListEditor(const QString& table, const QString& recordSource, QWidget* parent);

    // What a bound box holds: the name of a class or grade (stored in
    // NameForms::classForm), of a teacher or course (NameForms::nameForm),
    // never empty after that trimming and refused past SchoolValues::nameFits;
    // a name the row may lack (a head teacher); another text; or a lesson count
    // (SchoolValues::readLessonCount, 1 and up, never empty).
    enum class BoxKind { ClassName, GradeName, Name, OptionalName, Text, LessonCount };
    // Binds an edit box (QLineEdit or editable QComboBox) to a field of the
    // record source; `what` is what the messages call a name the row must
    // hold ("班级名").
    void bindBox(const QString& field, QWidget* box, BoxKind kind, const QString& what = {});
    void setColumns(const QList<Column>& columns) { m_columns = columns; }
    void setRecordSource(const QString& sql) { m_recordSource = sql; }
    void setDeleteStyle(DeleteStyle s) { m_deleteStyle = s; }
    // The roll the table is (the school's limit every path keeps); a new row
    // past its limit is refused in the words of SchoolRoom::fullText and given up.
    void setRoll(SchoolRoom::Roll roll) { m_roll = roll; }
    // A click on a column head (the assignment editor sorts).
    virtual void headerClicked(int /*column*/) {}
    // Called in the store's transaction before an edited row is written,
    // with the values about to be stored (in the order of the bound boxes): a
    // member whose names other tables refer to carries a changed name through
    // them, or refuses with its words, and then nothing is written.
    virtual std::optional<QString> carryNames(JetDb& /*db*/, int /*row*/, const QVariantList& /*values*/) {
        return std::nullopt;
    }
    // The window's own check on "关闭(&C)": true lets the window close.
    virtual bool closeCheck() = 0;
    // Focus target of "添加(&A)" (the teacher editor puts the focus into its name box).
    void setAddFocus(QWidget* w) { m_addFocus = w; }

    // Re-reads the rows keeping the given row current (clamped).
    void requery(int keepRow);
    // The tip of the window: `opened` while the window is as opened (and
    // after "添加(&A)", whose effect it explains), `mending` once a refusal
    // has let "修改(&U)" and "删除(&D)" serve again.
    enum class Tip { Opened, Mending };
    void setTip(QLabel* label, const QString& opened, const QString& mending);
    void showTip(Tip tip);
    // Loads the window's state afresh, as a new opening would: rows read
    // again, "修改(&U)" and "删除(&D)" enabled again, then the given row made
    // current, with the tip given.
    void reopen(int currentRow, Tip tip);
    // After the close check refused: loaded afresh, so that "修改(&U)" and
    // "删除(&D)" serve again, with the latest row whose `field` reads `text`
    // current, the one the clerk most likely mends.
    void reopenOnLatest(const QString& field, const QString& text);
    void setCurrent(int row);

    // Stores a pending new or edited row; what is typed while no row is
    // current is a new row. A blank new row is refused with
    // the data layer's words when `reportBlank`, else dropped silently. An
    // edit of a row that another window deleted meanwhile is not stored: the
    // clerk is told and the list read again.
    // False when something could not be stored (the move must not happen).
    bool storePending(bool reportBlank);

    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Escape closes as the close box does: a typed edit is stored, not lost.
    void reject() override;

    // The database the window was loaded on: its list, stores and deletes stay
    // with it when the program switches to the other database meanwhile.
    JetDb boundDb() const { return JetDb(m_dbPath); }

    QPushButton* button(int n) const { return m_buttons[n]; } // Command1..Command9
    QTableView* DataGrid1 = nullptr;
    QSqlQueryModel* m_model = nullptr;
    QString m_table;

private:
    void showColumnsSideBySide();
    struct Binding {
        QString field;
        QWidget* box;
        BoxKind kind;
        QString what;
        bool required() const { return kind == BoxKind::ClassName || kind == BoxKind::GradeName || kind == BoxKind::Name; }
    };
    QString boxText(const Binding& b) const;
    void setBoxText(const Binding& b, const QString& text);
    void showCurrent();
    // Puts the list's selection on the current row (none while a new row is edited).
    void highlightCurrent();
    bool boxesDifferFromRow() const;
    bool boxesBlank() const;
    int idColumn() const;
    int rowOfId(const QVariant& id) const;
    // Why a row is not stored: the message, its icon and title.
    struct Refusal {
        QString text;
        PromptIcon icon;
        QString title;
    };
    // The bound values to store; a refusal naming the row (as rowLabel reads)
    // when a count is no count, or a name is empty or too long.
    std::optional<Refusal> boundValues(QVariantList& values, const QString& rowLabel) const;
    // A refused store keeps the typed text to be mended and says how to
    // leave it: the same text offered again (another row, 关闭, 修改 or
    // 添加) is given up, the row shown as stored (a new row dropped), and the
    // clerk goes where he clicked (letGo). Never the same refusal twice.
    void refuse(const Refusal& refusal);
    bool letGo();
    QStringList boxTexts() const;
    // A row as the clerk finds it in the list: "第3行“初一(1)班”", its place
    // and the names it holds.
    QString rowLabel(int row) const;
    // The close check every member shares: a row of the table without one of
    // its names is refused, naming it, and made current to be mended.
    bool namesPresent();
    // False (with the limit's message) when the table is full.
    bool withinRowLimit(JetDb& db, const QVariantList& values) const;

    QString m_dbPath;
    QString m_recordSource;
    QList<Column> m_columns;
    QList<Binding> m_bindings;
    DeleteStyle m_deleteStyle = DeleteStyle::DeleteOnly;
    std::optional<SchoolRoom::Roll> m_roll;
    QWidget* m_addFocus = nullptr;
    QLabel* m_tip = nullptr;
    QString m_tipTexts[2];
    int m_current = -1;
    bool m_adding = false;
    std::optional<QStringList> m_refused; // the boxes' texts when a store was last refused
    bool m_leftForOtherWindow = false;
    bool m_inCloseEvent = false;
    QPushButton* m_buttons[11] = {};
};

} // namespace orv
