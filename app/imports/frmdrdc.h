#pragma once
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orv {

// "课表导出" / "课表导入" (the main window's `drdc` decides): a drive, a
// folder and its backup files, a name, and the copy through DatabaseCopy.
class frmdrdc : public QDialog {
    Q_OBJECT
public:
    frmdrdc();

    QGroupBox* Frame1;
    QComboBox* Drive1;
    QListWidget* Dir1;
    QListWidget* File1;
    QLineEdit* FolderPath; // the folder shown, read-only
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

    QString folder() const { return m_folder; }
    // Moves the folder and file lists; false (and nothing moves) when unreadable.
    bool openFolder(const QString& folder);
    QString chosenFile() const;

private:
    void driveChanged(int index);
    void refreshFiles();
    bool m_export;
    QString m_folder;
};

} // namespace orv
