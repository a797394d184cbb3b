#include "netclient/clnmain.h"
#include "about/frmAbout.h"
#include "netclient/BlockGrid.h"
#include "netclient/CaptionFrame.h"
#include "netclient/ClientTexts.h"
#include "netclient/FrmCnn.h"
#include "netclient/Inform.h"
#include "netclient/LessonColumns.h"
#include "platform/FittingText.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/CurrentRowDrive.h"
#include "platform/Characters.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

namespace orv {

namespace {
std::function<void()>& endProgram() {
    static std::function<void()> end = [] { QCoreApplication::quit(); };
    return end;
}

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent) {
    auto* f = new CaptionFrame(caption, parent);
    f->setObjectName(name);
    return f;
}

TimetableGrid* grid(const QString& name, QWidget* parent) {
    auto* g = new TimetableGrid(parent);
    g->setObjectName(name);
    // In a small window a course name takes a smaller font before it is cut.
    g->setItemDelegate(new FittingTextDelegate({}, SmallestCoursePoints, g));
    return g;
}

QListWidget* list(const QString& name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    // A long name takes more lines, laid out again as the list's width changes.
    l->setWordWrap(true);
    l->setResizeMode(QListView::Adjust);
    return l;
}

// Where a frame's control sits inside it, in twips.
constexpr int ControlLeft = 125;
constexpr int ControlTop = 240;
// The room between two of the three lists' frames, in twips.
constexpr int ListGap = 80;
// Pixels a frame's caption takes beyond its text: the indents on both sides.
constexpr int CaptionMargins = 20;
// The longest class name the lists widen for, of the form most schools use.
const QString UsualClassName = QStringLiteral("高三(12)班");
const QSize OpeningSize(1366, 768);

// The widest piece of `text` no line may break inside (a word of a Latin name), in `m`.
int widestUnbroken(const QFontMetrics& m, const QString& text) {
    int widest = 0;
    const QList<qsizetype> bounds = lineBreakBounds(text);
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i)
        widest = std::max(widest, m.horizontalAdvance(text.mid(bounds[i], bounds[i + 1] - bounds[i]).trimmed()) + 1);
    return widest;
}

// The least width in twips a list's frame needs for no word of its names or
// caption to be cut: each name wraps, beside the list's scroll bar.
double leastListFrameTwips(const QListWidget& list, const QGroupBox& frame) {
    int word = 0;
    for (int i = 0; i < list.count(); ++i)
        word = std::max(word, widestUnbroken(list.fontMetrics(), list.item(i)->text()));
    // The text's margins, and the pixel the list lays an item out wider than them.
    const int itemMargins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1) + 1;
    const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    const int inList = word + itemMargins + scrollBar + 2 * list.frameWidth();
    const int caption = widestUnbroken(frame.fontMetrics(), frame.title()) + CaptionMargins;
    return std::max(pixelsToTwips(inList) + 250, pixelsToTwips(caption));
}
// Below this the grids' periods and the lists' names no longer read.
const QSize SmallestSize(1010, 660);
} // namespace

void setUpClientProgram() {
    Prompt::setDefaultTitle(ProgramIdentity::clientProgram().title);
    QApplication::setQuitOnLastWindowClosed(false);
}

void clnmain::setEndProgram(std::function<void()> end) { endProgram() = std::move(end); }

clnmain::clnmain(ClientSettings settings, QWidget* parent) : QMainWindow(parent), m_settings(settings) {
    setObjectName(QStringLiteral("clnmain"));
    setWindowTitle(ClientText::Caption);
    buildControls();
    buildMenusAndToolbar();
    // Where no window manager maximises it, the window still opens large
    // enough to show both grids whole: a 1366 x 768 screen, or the screen it is on.
    setMinimumSize(SmallestSize);
    resize(OpeningSize.boundedTo(screen()->availableGeometry().size()).expandedTo(SmallestSize));

    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, [this] {
        if (m_stage == Stage::LoggingIn)
            attemptFailed(ClientText::NoAnswer.arg(m_address));
    });
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, [this] { swapClick(m_clickRow, m_clickCol); });

    connect(&m_socket, &net::ClientConnection::connected, this, &clnmain::onConnected);
    connect(&m_socket, &net::ClientConnection::disconnected, this, &clnmain::onDisconnected);
    connect(&m_socket, &net::ClientConnection::failed, this, &clnmain::onFailed);
    connect(&m_socket, &net::ClientConnection::replyReceived, this, &clnmain::receive);
    connect(&m_socket, &net::ClientConnection::malformedReply, this, &clnmain::onMalformed);
}

clnmain::~clnmain() {
    m_ownClose = true;
    m_socket.close();
    delete m_dialog;
    delete m_about;
}

void clnmain::buildControls() {
    auto* area = new QWidget(this);
    setCentralWidget(area);
    Frame1 = frame(QStringLiteral("Frame1"), ClientText::AllClasses, area);
    Frame2 = frame(QStringLiteral("Frame2"), ClientText::Teachers, area);
    Frame3 = frame(QStringLiteral("Frame3"), ClientText::Classes, area);
    Frame4 = frame(QStringLiteral("Frame4"), ClientText::Timetable, area);
    Frame5 = frame(QStringLiteral("Frame5"), ClientText::Timetable, area);
    Frame6 = frame(QStringLiteral("Frame6"), ClientText::Timetable, area);
    Frame7 = frame(QStringLiteral("Frame7"), ClientText::Timetable, area);
    Frame8 = frame(QStringLiteral("Frame8"), ClientText::Timetable, area);
    List1 = list(QStringLiteral("List1"), Frame1);
    List2 = list(QStringLiteral("List2"), Frame2);
    List3 = list(QStringLiteral("List3"), Frame3);
    Lv1 = new QTreeWidget(Frame4);
    Lv1->setObjectName(QStringLiteral("Lv1"));
    Lv1->setRootIsDecorated(false);
    SetUpLessonList(*Lv1);
    Lv1->setHeaderLabels({ClientText::TeacherColumn, ClientText::CourseColumn, ClientText::LeftColumn});
    Mg = grid(QStringLiteral("Mg"), Frame5);
    Mg->setToolTip(ClientText::GridTip);
    // No selection highlight over the rating colours; the current cell is still kept.
    Mg->setSelectionMode(QAbstractItemView::NoSelection);
    mgjs = grid(QStringLiteral("mgjs"), Frame6);
    mgbj = grid(QStringLiteral("mgbj"), Frame7);
    mgdz = grid(QStringLiteral("mgdz"), Frame8);

    DriveByCurrentRow(List1, [this](int) { List1_Click(); });
    DriveByCurrentRow(List2, [this](int) { List2_Click(); });
    DriveByCurrentRow(List3, [this](int) { List3_Click(); });
    Lv1->viewport()->installEventFilter(this);
    for (QGroupBox* f : {Frame5, Frame6, Frame7, Frame8})
        f->installEventFilter(this);
    Mg->viewport()->installEventFilter(this);
    connect(Mg, &QTableWidget::cellClicked, this, &clnmain::Mg_Click);
    connect(Mg, &QTableWidget::cellDoubleClicked, this, &clnmain::Mg_DblClick);

    Panel1 = new QLabel(ClientText::Waiting);
    Panel2 = new QLabel(ClientText::NoOperator);
    Panel3 = new QLabel(ClientText::Hint);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(Panel1, 2);
    statusBar()->addWidget(Panel2, 1);
    statusBar()->addWidget(Panel3, 3);
}

void clnmain::buildMenusAndToolbar() {
    QMenu* xitong = menuBar()->addMenu(ClientText::SystemMenu);
    xitong->setObjectName(QStringLiteral("xitong"));
    QAction* conn = xitong->addAction(ClientText::DialogCaption, this, &clnmain::ShowConnectDialog);
    conn->setObjectName(QStringLiteral("conn"));
    xitong->addSeparator()->setObjectName(QStringLiteral("xt"));
    QAction* exit = xitong->addAction(ClientText::Exit, this, &clnmain::ConfirmExit);
    exit->setObjectName(QStringLiteral("exit"));
    QMenu* help = menuBar()->addMenu(ClientText::HelpMenu);
    help->setObjectName(QStringLiteral("help"));
    QAction* about = help->addAction(ClientText::About, this, &clnmain::ShowAbout);
    about->setObjectName(QStringLiteral("hlp_about"));

    // The popup of a right-click on a lesson; never part of the menu bar.
    pmenu = new QMenu(QStringLiteral("pmenu"), this);
    pmenu->setObjectName(QStringLiteral("pmenu"));
    pdel = pmenu->addAction(ClientText::Delete, this, &clnmain::pdel_Click);
    pdel->setObjectName(QStringLiteral("pdel"));
    psuo = pmenu->addAction(ClientText::Lock, this, &clnmain::psuo_Click);
    psuo->setObjectName(QStringLiteral("psuo"));

    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    auto key = [this](const QString& name, QStyle::StandardPixmap icon, const QString& tip) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(icon), tip);
        a->setObjectName(name);
        a->setToolTip(tip);
        return a;
    };
    connect(key(QStringLiteral("Sys_Cnn"), QStyle::SP_DriveNetIcon, ClientText::DialogCaption), &QAction::triggered,
            this, &clnmain::ShowConnectDialog);
    // Twelve keys in groups that do nothing when clicked.
    const QStyle::StandardPixmap inert[] = {
        QStyle::SP_FileIcon, QStyle::SP_DirIcon, QStyle::SP_DialogSaveButton, QStyle::SP_FileDialogListView,
        QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight, QStyle::SP_ArrowUp, QStyle::SP_ArrowDown,
        QStyle::SP_BrowserReload, QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogInfoView,
        QStyle::SP_DialogHelpButton};
    for (int i = 0; i < 12; ++i) {
        if (i % 4 == 0)
            Toolbar1->addSeparator();
        key(QStringLiteral("Key%1").arg(i + 1), inert[i], QString());
    }
    Toolbar1->addSeparator();
    connect(key(QStringLiteral("Sys_Exit"), QStyle::SP_DialogCloseButton, ClientText::ExitSystem), &QAction::triggered,
            this, &clnmain::ConfirmExit);
    connect(key(QStringLiteral("Hlp_About"), QStyle::SP_MessageBoxInformation, ClientText::About), &QAction::triggered,
            this, &clnmain::ShowAbout);
}

void clnmain::start() {
    m_dialog = new FrmCnn(*this);
    closeSocket();
    m_dialog->show();
}

void clnmain::ShowConnectDialog() { openConnectDialog(true); }

void clnmain::openConnectDialog(bool fresh) {
    if (!m_dialog)
        m_dialog = new FrmCnn(*this);
    if (!m_dialog->isVisible()) {
        // A fresh dialog drops the connection quietly: no close texts follow.
        m_stage = Stage::Idle;
        m_answerTimer.stop();
        closeSocket();
        if (fresh)
            m_dialog->clearInput();
        m_dialog->show();
    }
    m_dialog->raise();
    m_dialog->activateWindow();
}

void clnmain::connectDialogCancelled() { endIfNoWindow(); }

void clnmain::endIfNoWindow() {
    const bool dialogOpen = m_dialog && m_dialog->isVisible();
    const bool aboutOpen = m_about && m_about->isVisible();
    if (!isVisible() && !dialogOpen && !aboutOpen && m_stage != Stage::LoggingIn)
        endProgram()();
}

void clnmain::ConfirmExit() {
    if (!Prompt::question(ClientText::ConfirmExit, PromptIcon::Question, ClientText::Exit))
        return;
    closeSocket();
    if (m_dialog)
        m_dialog->hide();
    if (m_about)
        m_about->hide();
    hide();
    endProgram()();
}

void clnmain::ShowAbout() {
    if (!m_about) {
        m_about = new frmAbout(ProgramIdentity::clientProgram(), this);
        m_about->setModal(false);
        connect(m_about, &QDialog::finished, this, [this] { endIfNoWindow(); });
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void clnmain::closeEvent(QCloseEvent* event) {
    event->accept();
    QMetaObject::invokeMethod(this, [this] { endIfNoWindow(); }, Qt::QueuedConnection);
}

// Connection -----------------------------------------------------------------

void clnmain::closeSocket() {
    m_ownClose = true;
    m_socket.close();
    m_ownClose = false;
}

bool clnmain::send(const net::JointRequest& request) {
    if (!m_socket.isConnected()) {
        inform(ClientText::NotConnected);
        return false;
    }
    m_socket.send(request);
    // Replies come in the order asked: the teacher grid's last reply is the
    // week of the teacher asked for last.
    if (request.word == net::Word::TeacherTimetable)
        ++m_weekReplies;
    return true;
}

void clnmain::connectTo(const QString& address) {
    m_address = address;
    // Nothing of the last connection's school may be acted on before the new one's shape arrives.
    SwapArmed = false;
    m_clickTimer.stop();
    PeriodCount = 0;
    DayCount = 0;
    shapeGrids();
    m_stage = Stage::LoggingIn;
    Panel1->setText(ClientText::Connecting);
    m_answerTimer.start(m_settings.answerLimitMs);
    m_socket.connectToServer(address, m_settings.serverPort);
}

void clnmain::giveUpConnecting() { endAttempt(ClientText::Waiting); }

void clnmain::onConnected() {
    if (m_stage == Stage::LoggingIn)
        send(net::Request::login(OperatorName));
}

void clnmain::onFailed(const QString& reason) {
    if (m_stage == Stage::LoggingIn && !m_ownClose)
        attemptFailed(ClientText::CannotConnect.arg(m_address, reason));
}

void clnmain::endAttempt(const QString& status) {
    m_stage = Stage::Idle;
    m_answerTimer.stop();
    closeSocket();
    Panel1->setText(status);
    if (m_dialog)
        m_dialog->showInput();
}

// A connection that failed, was refused or was not answered: the dialog again,
// after `text` when there is one.
void clnmain::attemptFailed(const QString& text) {
    endAttempt(ClientText::ConnectFailed);
    if (!text.isEmpty())
        inform(text);
    openConnectDialog(false);
}

void clnmain::onDisconnected() {
    if (m_ownClose)
        return;
    if (m_stage == Stage::LoggingIn) {
        attemptFailed(ClientText::CannotConnect.arg(m_address, m_socket.socket().errorString()));
        return;
    }
    if (m_stage != Stage::LoggedIn)
        return;
    m_stage = Stage::Idle;
    Panel1->setText(ClientText::Disconnected);
    Panel2->setText(ClientText::NoOperator);
    setWindowTitle(ClientText::CaptionAfterClose);
}

void clnmain::onLogin(const QString& payload) {
    m_answerTimer.stop();
    if (m_dialog)
        m_dialog->showInput();
    if (payload == ClientText::UnknownTeacher) {
        // A refused name shows no success and asks nothing more of the server.
        m_stage = Stage::Idle;
        closeSocket();
        Panel1->setText(ClientText::ConnectFailed);
        Panel2->setText(ClientText::NoOperator);
        inform(payload);
        hide();
        openConnectDialog(false);
        return;
    }
    m_stage = Stage::LoggedIn;
    if (m_dialog)
        m_dialog->hide();
    Panel1->setText(ClientText::Connected);
    Panel2->setText(ClientText::Operator + OperatorName);
    inform(payload);
    requestSchoolShape();
    showMaximized();
}

// Layout ---------------------------------------------------------------------

void clnmain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    layoutFrames();
}

void clnmain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutFrames();
}

double clnmain::listFrameTwips() const {
    const QFontMetrics names = List1->fontMetrics();
    // Names beyond the usual form wrap in their lists rather than take the class grid's width.
    QString widest;
    for (int i = 0; i < List1->count(); ++i)
        if (names.horizontalAdvance(List1->item(i)->text()) > names.horizontalAdvance(widest))
            widest = List1->item(i)->text();
    if (names.horizontalAdvance(widest) > names.horizontalAdvance(UsualClassName))
        widest = UsualClassName;
    const int itemMargins = 2 * (List1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List1) + 1);
    const int scrollBar = List1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, List1);
    const int list = names.horizontalAdvance(widest) + itemMargins + scrollBar + 2 * List1->frameWidth();
    // A chosen class names the teachers' frame.
    const QFontMetrics captions = Frame2->fontMetrics();
    const int caption = CaptionMargins + std::max(captions.horizontalAdvance(Frame1->title()),
                                                  captions.horizontalAdvance(widest + ClientText::TeachersOf));
    return pixelsToTwips(std::max(list, caption)) + 250;
}

// Frames by fractions of the window's outer size in twips; a window too small
// for the fixed margins stops the layout where the first size goes below 0.
void clnmain::layoutFrames() {
    const double W = pixelsToTwips(frameGeometry().width());
    const double H = pixelsToTwips(frameGeometry().height());
    // The frames' tops count from below the menu bar, as the toolbar's space does.
    const int shift = centralWidget()->y() - (menuBar()->isVisible() ? menuBar()->height() : 0);
    auto place = [shift](QWidget* w, double left, double top, double width, double height) {
        if (width < 0 || height < 0)
            return false;
        w->setGeometry(twipsToPixels(left), twipsToPixels(top) - shift, twipsToPixels(width), twipsToPixels(height));
        return true;
    };
    auto fill = [](QWidget* control, QGroupBox* f) {
        // Below a caption that names a long class and so wraps onto more lines.
        const auto* captioned = dynamic_cast<const CaptionFrame*>(f);
        const int below = captioned && captioned->captionHeight() > 0 ? pixelsToTwips(captioned->captionHeight()) + 60 : 0;
        const double top = std::max(ControlTop, below);
        const double width = pixelsToTwips(f->width()) - 250;
        const double height = pixelsToTwips(f->height()) - 100 - top;
        if (width < 0 || height < 0)
            return false;
        control->setGeometry(twipsToPixels(ControlLeft), twipsToPixels(top), twipsToPixels(width),
                             twipsToPixels(height));
        return true;
    };
    // The lists' frames take their share of the width, or the room their
    // names need where that is more, up to a name of the usual form; the
    // class grid then starts further right.
    // They widen no further than leaves the class grid room for every day,
    // each as wide as its longest word at the least size it is drawn at.
    const int day = std::max(twipsToPixels(ClassGridMargins.head), LeastDayWidth(*Mg));
    const double leastClassFrame =
        pixelsToTwips(Mg->columnWidth(0) + std::max(0, DayCount) * day + 2 * Mg->frameWidth()) + 250;
    const double listsRoom = ((0.223 + 0.494) * W - leastClassFrame - 280 - ListGap) / 3;
    const double w1 = std::max(0.068 * W, std::min(listFrameTwips(), listsRoom));
    // The teachers' list is as wide as its longest word (a Latin surname),
    // the class lists beside it giving up alike what it takes, down to
    // their own longest words: a class name wraps between its characters.
    double w2 = w1, w3 = w1;
    if (const double teachers = leastListFrameTwips(*List2, *Frame2); teachers > w1) {
        const double classes = std::min(w1, std::max(leastListFrameTwips(*List1, *Frame1), leastListFrameTwips(*List3, *Frame3)));
        w3 = std::max(classes, (3 * w1 - teachers) / 2);
        w2 = 3 * w1 - 2 * w3;
    }
    const double left5 = std::max(0.223 * W, 3 * w1 + 280 + ListGap);
    const double w5 = 0.494 * W - (left5 - 0.223 * W);
    const double h5 = H - 2125;
    const double h1 = 0.545 * h5;
    const double w6 = 0.53 * 0.494 * W;
    const double h6 = h5 / 3;
    if (!place(Frame5, left5, 840, w5, h5) || !place(Frame1, 120, 840, w3, h1)
        || !place(Frame2, w3 + 200, 840, w2, h1) || !place(Frame3, w3 + w2 + 280, 840, w3, h1)
        || !place(Frame4, 120, h1 + 900, 3 * w1 + 150, 0.45 * h5) || !place(Frame6, 0.724 * W, 840, w6, h6)
        || !place(Frame7, 0.724 * W, h6 + 840, w6, h6) || !place(Frame8, 0.724 * W, 2 * h6 + 840, w6, h6))
        return;
    const std::pair<QWidget*, QGroupBox*> controls[] = {{List1, Frame1}, {List2, Frame2}, {List3, Frame3},
                                                         {Lv1, Frame4},   {Mg, Frame5},    {mgjs, Frame6},
                                                         {mgbj, Frame7},  {mgdz, Frame8}};
    for (const auto& [control, f] : controls)
        if (!fill(control, f))
            return;
    FitLessonColumns(*Lv1);
    FitBlockGrid(*Mg, PeriodCount, DayCount, ClassGridMargins);
    for (TimetableGrid* g : {mgjs, mgbj, mgdz})
        FitBlockGrid(*g, PeriodCount, DayCount, SideGridMargins);
}

} // namespace orv
