#pragma once
#include <QDialog>
#include <QStringList>
#include <QVector>

class QProgressBar;
class QPushButton;

namespace orv {
class TimetableGrid;

// A read-only view of the saved invigilation plan with its output buttons:
// "导到EXCEL" and "打印" fill the sheet "监考表" of the template workbook
// from the grid as shown, under the school title and the window's suffix.
class InvigilationTableWindow : public QDialog {
    Q_OBJECT
public:
    TimetableGrid* mg = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QProgressBar* Bar1 = nullptr;

    // The grid's texts, row by row.
    QVector<QStringList> gridTexts() const;
    void exportTable();  // Command5 导到EXCEL
    void previewTable(); // Command6 打印

protected:
    enum class Placement { OnOwner, OnScreen };
    InvigilationTableWindow(const QString& caption, const QString& titleSuffix, int widthTwips, int heightTwips,
                            Placement placement, QWidget* parent);
    // Fills the grid: `columns` columns, one row per line (row 0 merges equal neighbours).
    void showRows(const QVector<QStringList>& rows, int columns);
    // The grid column that holds counts (put out as numbers); none by default.
    void setCountColumn(int column) { m_countColumn = column; }

private:
    void putOut(bool preview);
    QString m_titleSuffix;
    int m_countColumn = -1;
};

} // namespace orv
