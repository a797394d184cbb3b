#pragma once
#include <QMainWindow>
#include <memory>

class QLabel;
class QProgressBar;

namespace orv {
class DatabaseReleaseHook;
}

namespace orv {

// The main window: decides which database file the program works on,
// remembers the choice in the demonstration database's `admin` table, carries
// the menu and the status bar, and ends the program when it closes.
class orvane : public QMainWindow {
    Q_OBJECT
public:
    explicit orvane(QWidget* parent = nullptr);
    ~orvane() override;

    // The one main window of the process (nullptr before it exists).
    static orvane* instance();

    // Database switches.
    void showDemoDatabase();   // menu item 课表演示
    void showSchoolDatabase(); // menu item 本校数据
    // Ends the program at once; other windows vanish without their closing steps.
    Q_INVOKABLE void endProgram();

    // Status bar panels 1..3.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    QProgressBar* kcbar() const { return m_kcbar; }
    QLabel* image1() const { return m_image; }

    // Public values other windows read and set.
    static QString xxqm();
    int drdc = 0;
    QString webad;

    static QString demoStatusText();
    static QString schoolStatusText();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void load();
    void updateCaption();
    void showSchoolInUse();
    // Writes the database marker jb (1 demonstration, 2 school) into the first admin row.
    void writeMarker();
    // After a switch: a database that cannot be used is named at once.
    void checkDatabaseInUse();
    void layoutOverlays();

    bool m_loading = false;
    QLabel* m_panels[3] = {};
    QProgressBar* m_kcbar = nullptr;
    QLabel* m_image = nullptr;
    std::unique_ptr<DatabaseReleaseHook> m_reopenHook;
};

} // namespace orv
