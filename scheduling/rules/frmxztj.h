#pragma once
#include "scheduling/rules/RuleTables.h"
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace orv {

class TimetableGrid;

// The rule editor "设置条件": course time bans ("尽量不排"), teacher daily
// limits ("节数限制") and same-day exclusions ("互斥课"), each page a grid of
// rules and a sentence that 添加 applies to the classes or teachers ticked
// in the list on the right. The grids are the working copy; 确定 answered Yes
// saves all three at once.
class frmxztj : public QDialog {
    Q_OBJECT
public:
    explicit frmxztj(QWidget* parent = nullptr);

    // The rules the three grids hold now.
    RuleSet rulesInGrids() const;

private:
    void buildControls();
    void load();
    // Shows the controls of page `tab` (page 1 in its mode 按班 or 按人).
    void showControls(int tab, bool byClass);
    // The width the window needs for its widest page and mode.
    int widestPageWidth();
    void showPage(int tab);
    void setByClass(bool byClass);
    void fillListsByClass();
    void fillListsByTeacher();
    void refillList2(int list1Row);
    bool classRefill() const;

    void addTimeBansByClass();
    void addTimeBansByTeacher();
    void addDailyLimits();
    void addExclusions();
    void addTimeBanRow();
    void deleteRow(TimetableGrid* grid);
    void confirm();
    void touchSchedulingWindow();

    QTabBar* TabStrip1;
    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4, *Frame5, *Frame6, *Frame7;
    TimetableGrid *Mg, *Mg2, *Mg3;
    QListWidget *List1, *List2;
    QComboBox *Combo1, *Combo2, *Combo3, *Combo4, *Combo5, *Combo7, *Combo8, *Combo10, *Combo11, *Combo13,
        *Combo14;
    QLabel* Label4;
    QRadioButton *Option1, *Option2;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8, *Command9,
        *Command10;

    int m_tab = 1;
    // Saving is allowed only when the stored rules were read into the grids:
    // otherwise a save would wipe rules the editor never showed.
    bool m_rulesRead = false;
};

} // namespace orv
