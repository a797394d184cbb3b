#pragma once
#include "about/frmAbout.h"
#include "netclient/FrmCnn.h"
#include "netclient/SlotRatings.h"
#include "netserver/protocol/ClientConnection.h"
#include "netserver/protocol/Payloads.h"
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QToolBar;
class QTreeWidget;

namespace orv {
class TimetableGrid;

// Where and how long the client waits: port 1234, a log-in answer within
// 10 s, a click on the class grid held for the double-click interval (-1).
struct ClientSettings {
    quint16 serverPort = net::JointPort;
    int answerLimitMs = 10000;
    int swapClickDelayMs = -1;
};

// The client window: lists of classes and teachers, the class, teacher and
// partner timetables, and the requests that browse and change them on the
// server. It owns the connection, the connect dialog and the About box.
class clnmain : public QMainWindow {
    Q_OBJECT
public:
    explicit clnmain(ClientSettings settings = {}, QWidget* parent = nullptr);
    ~clnmain() override;

    // Ends the program (tests replace it).
    static void setEndProgram(std::function<void()> end);

    // Start, connection and log-in.
    void start();
    void ShowConnectDialog();
    void ConfirmExit();
    void ShowAbout();
    void connectTo(const QString& address);
    // The teacher stops an attempt before the server answered: the dialog's input again.
    void giveUpConnecting();
    void connectDialogCancelled();
    FrmCnn* connectDialog() const { return m_dialog; }
    frmAbout* aboutBox() const { return m_about; }
    net::ClientConnection& SockToSvr() { return m_socket; }
    QString OperatorName;

    // The receiver: one whole reply.
    void receive(const net::JointReply& reply);

    // The school's shape from the last `xxxx` reply.
    int PeriodCount = 0;
    int DayCount = 0;
    SlotRatings ratings;

    // Request senders; each tests its choices, then the connection.
    void requestSchoolShape();       // xxxx
    void requestAllClasses();        // bjm
    void requestTeachersOfClass();   // jsm
    void requestClassTimetable();    // tckcb
    void requestRemainingLessons();  // kcm
    void requestClassesOfTeacher();  // rkbj
    void requestTeacherTimetable();  // jskcb
    void requestClassGrid();         // glkcb
    // After a lesson changed: the side grids that may show either cell (the
    // teacher grid's week, the class of his list, the armed teacher's week).
    void redrawSideGrids();

    // The user's choices.
    QString chosenClass() const;
    QString chosenTeacher() const;
    QString classOfTeacher() const;
    bool SwapArmed = false;
    int ArmedPeriod = 0;
    int ArmedDay = 0;
    // The teacher whose week the armed lesson's grid (mgdz) shows.
    QString ArmedTeacher;
    // The teacher whose week the teacher grid (mgjs) shows: it stays drawn
    // after his list's choice is gone (the class's teachers listed again).
    QString WeekTeacher;

    // Browsing.
    void List1_Click();
    void List2_Click();
    void List3_Click();
    void Lv1_Click();

    // Changing lessons on the class grid.
    void Mg_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col, const QPoint& globalPos);
    void Mg_Click(int row, int col);
    void Mg_DblClick(int row, int col);
    void PlaceAtCell();
    void pdel_Click();
    void psuo_Click();

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame7 = nullptr;
    QGroupBox* Frame8 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    QTreeWidget* Lv1 = nullptr;
    TimetableGrid* Mg = nullptr;
    TimetableGrid* mgjs = nullptr;
    TimetableGrid* mgbj = nullptr;
    TimetableGrid* mgdz = nullptr;
    QLabel* Panel1 = nullptr;
    QLabel* Panel2 = nullptr;
    QLabel* Panel3 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QMenu* pmenu = nullptr;
    QAction* pdel = nullptr;
    QAction* psuo = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Stage { Idle, LoggingIn, LoggedIn };

    void buildControls();
    void buildMenusAndToolbar();
    void layoutFrames();
    // The width in twips a list's frame needs for the widest class name, no
    // wider than a name of the usual form, with its scroll bar in the list
    // and as the chosen class in a frame's caption.
    double listFrameTwips() const;
    void endIfNoWindow();
    // Shows the connect dialog, emptied when `fresh`; after a failed attempt
    // it keeps what was typed, for the teacher to correct or send again.
    void openConnectDialog(bool fresh);

    // Connection.
    bool send(const net::JointRequest& request);
    void closeSocket();
    void onConnected();
    void onDisconnected();
    void onFailed(const QString& reason);
    // An attempt to connect ends before the login: the socket closed, `status`
    // on the status bar and the dialog's input the teacher's again.
    void endAttempt(const QString& status);
    void attemptFailed(const QString& text);
    void onLogin(const QString& payload);

    // Replies.
    void onMalformed();
    void onShape(const QString& payload);
    // Shapes the four grids for the school's week (none before a shape came).
    void shapeGrids();
    // Draws a timetable reply; a reply that does not fit the week empties the
    // grid, and the answer is false.
    bool fillGrid(TimetableGrid& grid, const QString& payload, bool classGrid);
    void drawWeek(TimetableGrid& grid, const std::optional<QList<net::TimetableCell>>& cells, bool classGrid);
    void fillList(QListWidget* list, const QString& payload);
    void onRemaining(const QString& payload);
    void onSwapCandidates(const QString& payload);
    void onResult(const QString& word, const QString& payload);

    // Changing lessons.
    void swapClick(int row, int col);
    void changeLesson(bool remove);
    // A lesson the teacher asked to delete, held while its teacher's week is
    // read: a share of a combined lesson is refused before any question.
    struct LessonChoice {
        QString cls, lesson, teacher;
        int period = 0, day = 0;
    };
    void deleteLesson(const LessonChoice& choice);

    const ClientSettings m_settings;
    net::ClientConnection m_socket;
    Stage m_stage = Stage::Idle;
    QString m_address;
    QTimer m_answerTimer;
    QTimer m_clickTimer;
    int m_clickRow = -1;
    int m_clickCol = -1;
    bool m_ownClose = false;
    // The cells of the teacher grid's week (WeekTeacher's), as last read.
    QList<net::TimetableCell> m_weekCells;
    std::optional<LessonChoice> m_pendingDelete;
    int m_weekReplies = 0; // teacher-grid weeks asked for and not yet read
    QPointer<FrmCnn> m_dialog;
    QPointer<frmAbout> m_about;
};

// Program-wide settings of the client: its message title, and that it ends
// on its own roads rather than when its last window hides.
void setUpClientProgram();

} // namespace orv
