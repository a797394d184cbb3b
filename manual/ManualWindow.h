#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <initializer_list>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTableView;

namespace orv {

class JetDb;
struct SchoolShape;
class TimetableGrid;

// What the manual placement windows by class (frmsdpk) and by teacher
// (Frmrsdpk) share: their common frames, the status grid over rktmp, the
// small preview timetable and the loading of the hidden day and period boxes.
// Each window builds the frames in its own order and lays them out itself.
class ManualWindow : public QDialog {
    Q_OBJECT
public:
    explicit ManualWindow(QWidget* parent = nullptr);

    // Frame6 "课表预览"
    QGroupBox* Frame6 = nullptr;
    TimetableGrid* Mg = nullptr;
    // Frame2: the names to choose from and the chosen ones
    QGroupBox* Frame2 = nullptr;
    QListWidget *List2 = nullptr, *List3 = nullptr;
    QPushButton *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
    // Frame3 "课程选择"; the day and period boxes and "确定" are never seen
    QGroupBox* Frame3 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr;
    QPushButton* Command7 = nullptr;
    // Frame7 "当前状态"
    QGroupBox* Frame7 = nullptr;
    QTableView* DataGrid1 = nullptr;
    QSqlQueryModel* Adodc1 = nullptr;
    // Frame8 "个人课表预览"
    QGroupBox* Frame8 = nullptr;
    TimetableGrid* Mg1 = nullptr;
    // Frame10 "预排方式"
    QGroupBox* Frame10 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    // Frame5 "友情提示"
    QGroupBox* Frame5 = nullptr;
    QLabel *Label6 = nullptr, *Label5_0 = nullptr, *Label5_1 = nullptr, *Label4 = nullptr;
    // Frame1 "排课记录", never shown: the placement record
    QGroupBox* Frame1 = nullptr;
    QListWidget* List1 = nullptr;

protected:
    // A placement run in progress keeps the window open.
    virtual bool runInProgress() const = 0;
    void closeEvent(QCloseEvent* e) override;
    // Esc leaves the window open (a clerk presses it to leave a box or to drop
    // a pick) and never hides it: it closes by its close button alone, with
    // its closing steps.
    void reject() override { escapePressed(); }
    virtual void escapePressed() {}
    // Centred on the screen, the status columns sized.
    void showEvent(QShowEvent* e) override;

    // Frame6 with the main grid Mg (`width` x `height` twips).
    void buildMainGridFrame(const QString& toolTip, int width, int height);
    // Frame8 with the preview grid Mg1.
    void buildPreviewFrame();
    // Frame7 with the status grid DataGrid1 over its model Adodc1.
    void buildStatusView();
    // Frame1 with the placement record List1; hidden.
    void buildRecordFrame();
    // Frame2 `title`: List2 to choose from, the chosen List3 in red and the
    // buttons ">", ">>>", "<", "<<<" (Command2..5) between them; `grades`,
    // when given, gets a grade list List4 in front.
    void buildChoiceFrame(const QString& title, QListWidget** grades = nullptr);
    // Frame3 with the course box Combo1 (in red) and the hidden placement
    // parameters Combo2, Combo3 and Command7 with their labels.
    void buildCourseFrame();
    // Frame10 with "按班预排" (Option1) and "按人预排" (Option2); choosing the
    // other mode shows `otherWindow` in this one's place, the own mode stays.
    void buildModeFrame(bool vertical, bool byClass, const QString& otherWindow);
    // Frame5 with the hints Label6, Label5_0, Label5_1 and Label4.
    void buildHintFrame(const QString& hint6, const QString& hint5_0, const QString& hint5_1, const QString& hint4);

    // The current item's text when it is selected, else "".
    static QString selectedText(const QListWidget* list);
    static QStringList itemTexts(const QListWidget* list);
    void setColumnWidths();
    // The status columns within the view's width, their names wrapped.
    void wrapStatusColumns();
    bool eventFilter(QObject* obj, QEvent* e) override;
    // Each list at least as wide as its own longest entry and `widest`'s
    // (whose entries it may take) with a vertical scroll bar beside.
    static void keepEntriesWhole(std::initializer_list<QListWidget*> lists, QListWidget* widest);
    // Each list as wide as the ordinary names of `names` (OrdinaryNames),
    // which it may take, need beside a vertical scroll bar; a longer name
    // wraps onto more lines within that width, whole, its entry's text still
    // the name. The lists never scroll sideways.
    static void wrapLongNames(std::initializer_list<QListWidget*> lists, QListWidget* names);

    // Fills the day and period boxes from the school's shape (none when it
    // is not set) and answers the shape.
    std::optional<SchoolShape> fillDayAndPeriodBoxes(JetDb& db);
    // A day or period box's number when it lies in 1..max, else 0.
    static int boxNumber(const QComboBox* box, int max);
    // Rebuilds kktmp: the empty lessons' total per `column` (jsm or bjm) of rkqk.
    static void rebuildEmptyLessonTotals(JetDb& db, const QString& column);

    // The status grid: class, course, lessons left, teacher and id of the
    // rktmp rows `where` picks (bound to `params`) in `order`, all fetched.
    // Throws DbError, the grid unchanged, when the query fails.
    void showStatus(const QString& where, const QVariantList& params, const QString& order);
    // The status of the course in Combo1 for the names in List3, which are
    // values of `column` (jsm or bjm).
    void showCourseLeft(const QString& column, const QString& order);
    // Tells the clerk that `course` has no lessons left.
    static void tellCoursePlaced(const QString& course);

    // Shapes Mg1 beside Mg for `periods` x `days`: period numbers and
    // weekday names, heights and widths from the main grid.
    void shapePreview(int periods, int days);
    static constexpr int kPreviewHeadingTwips = 600; // the preview's column of period numbers
    // Frame8's title for a class or teacher ("空白课程表" for the free marker).
    static QString previewTitle(const QString& name);

private:
    bool m_statusWraps = false; // the status rows are as tall as their wrapped names
};

} // namespace orv
