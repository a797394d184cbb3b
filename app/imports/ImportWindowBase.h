#pragma once
#include "core/ExportProgress.h"
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace orv {

// What the three import windows share: the notice `Label1`, the status line
// `Label2`, the bar `jdt` and the buttons "是" and "否". While an import runs
// the window cannot be closed and the buttons stay hidden.
class ImportWindowBase : public QDialog {
    Q_OBJECT
public:
    ImportWindowBase(const QString& name, const QString& caption, const QString& notice, bool minimise);

    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* jdt;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    // The hooks an import drives: status line, bar, and a yield that refuses
    // inside a transaction.
    ExportProgress progress();
    // Runs an import with the window locked against closing.
    void running(const std::function<void()>& import);
    void closeEvent(QCloseEvent* e) override;
    QVBoxLayout* m_layout;

private:
    bool m_running = false;
};

// The notice of an import window: its points ② and ③ after the common ①,
// each point on a line of its own.
QString importNotice(const QString& second, const QString& third);

} // namespace orv
