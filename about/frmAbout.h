#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

namespace orv {

// Title and version a program shows in its About box.
struct ProgramIdentity {
    QString title;
    int major = 0;
    int minor = 0;
    int revision = 0;
    QString description;

    static ProgramIdentity mainProgram();
    static ProgramIdentity clientProgram();
};

// The About box of both programs: title, version, a short description and a
// button that starts the desktop's system-information program.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const ProgramIdentity& program, QWidget* parent = nullptr);

    // Starts the first system-information program found on PATH, otherwise
    // says that system information is not available.
    void StartSysInfo();

    // The system-information programs looked for, in this order.
    static QStringList sysInfoPrograms();
    // Absolute path of the first of them on PATH; empty when none is there.
    static QString findSysInfoProgram();
    static QString unavailableText();
};

} // namespace orv
