#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace orv {

// The instruction pages of the three imports from the exchange workbook: a
// drawing of the sheet, "fill in" (opens the workbook) and the button that
// switches to the school database and opens the import window.
class ImportPage : public QDialog {
    Q_OBJECT
public:
    struct Kind {
        QString name, caption, fillText, importText, importWindow;
        bool minimise;
    };
    static const Kind& list();   // Frmff2
    static const Kind& matrix(); // Frmff1
    static const Kind& master(); // frmdrzkb

    explicit ImportPage(const Kind& kind, QWidget* parent = nullptr);
    // The rules for filling in the page's sheet, each point on a line of its
    // own: how names are written, and how the import reads the sheet.
    static QString rulesText(const Kind& kind);

    QPushButton* Command1;
    QPushButton* Command2;
    QLabel* Label1;

private:
    const Kind& m_kind;
};

void registerImportWindows();

} // namespace orv
