// Manual scheduling by class: the step guide "排课步骤" at the window's right
// edge, and the demonstration order it fills in.
#include "manual/StepGuide.h"
#include "manual/ManualWords.h"
#include "manual/frmsdpk.h"
#include "platform/FontFit.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QResizeEvent>
#include <algorithm>
#include <map>

namespace orv {

namespace {
// The highlight laid behind the controls that belong to the step under the pointer.
const QColor kGreen(0, 255, 0);
using ManualWords::kWhite;
// A numeral squeezed into a low guide stays this tall, larger than the words.
constexpr int kNumeralFloorTwips = 480;

// Each of the four values is converted on its own, so the rounding of the size does not depend on
// where the rectangle starts.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// "宋体", or the serif CJK face the system has.
QFont songFont(double points, bool bold) {
    // Qt tries the listed families in order and uses the first one the system has; the serif style
    // hint is the fallback when none of them is found.
    QFont f;
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                   QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Sans CJK SC")});
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
} // namespace

// On the first call the widget's own style sheet is kept in "orvBaseStyle", so every later call
// rebuilds from that base instead of adding one background rule after another. An invalid colour
// restores the base alone.
void PaintBackground(QWidget* w, const QColor& colour) {
    if (!w->property("orvBaseStyle").isValid())
        w->setProperty("orvBaseStyle", w->styleSheet());
    const QString base = w->property("orvBaseStyle").toString();
    w->setStyleSheet(colour.isValid() ? base + QStringLiteral(" background-color: %1;").arg(colour.name()) : base);
    w->setProperty("orvBackground", colour);
}

// A widget never painted gives an invalid QColor, because the property is then empty.
QColor PaintedBackground(const QWidget* w) { return w->property("orvBackground").value<QColor>(); }

// All sizes are in twips, converted to pixels. Mouse tracking on the frame and on every label lets
// MouseMove arrive with no button held, and each of them is filtered by this window.
void frmsdpk::buildGuide() {
    Frame16 = new QGroupBox(QStringLiteral("排课步骤"), this);
    Frame16->setObjectName(QStringLiteral("Frame16"));
    Frame16->setFixedSize(twipsToPixels(2535), twipsToPixels(10215));
    Frame16->setMouseTracking(true);
    Frame16->installEventFilter(this);
    // Each label is translucent over the framed Label10, tracks the mouse and passes its events to
    // this window's filter.
    const auto label = [this](const QString& name, const QString& text, const QRect& at) {
        auto* l = new QLabel(text, Frame16);
        l->setObjectName(name);
        l->setGeometry(at);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        return l;
    };
    // Label10 is lowered below every other label further down, so it only sees the pointer where
    // no label lies. A move there resets every highlight.
    Label10 = label(QStringLiteral("Label10"), QString(), twipsRect(120, 240, 2295, 9855));
    Label10->setFrameShape(QFrame::Box);

    // These are the design tops of the six numerals, one per step, all 735 twips square at the
    // same left.
    const int numeralTops[] = {360, 2160, 3840, 5400, 6960, 8520};
    const char* numerals[] = {"①", "②", "③", "④", "⑤", "⑥"};
    QLabel** numeralLabels[] = {&Label11, &Label12, &Label13, &Label14, &Label15, &Label16};
    for (int i = 0; i < 6; ++i) {
        // Their font is fitted to their height where the guide is fitted, below.
        *numeralLabels[i] = label(QStringLiteral("Label%1").arg(11 + i), QString::fromUtf8(numerals[i]),
                                  twipsRect(960, numeralTops[i], 735, 735));
    }
    Label17 = label(QStringLiteral("Label17"),
                    QStringLiteral("（可跳过本步骤）先排有特殊要求的课。如：空课、连堂课、班会等。"),
                    twipsRect(240, 1200, 2055, 615));
    Label17->setWordWrap(true);
    const char* texts[] = {"在将要排课的年级前打勾，可以全选。", "在将要排课的课程前打勾，可以全选。",
                           "在位置和顺序表里按先后顺序单击。双击删除。",
                           "单击电脑辅助排课，需要花费时间，请耐心等待！", "单击电脑继续排课，排课工作即将完成！"};
    const int textTops[] = {3000, 4680, 6240, 7800, 9360};
    for (int i = 0; i < 5; ++i) {
        QLabel* l = label(QStringLiteral("Label18_%1").arg(i), QString::fromUtf8(texts[i]),
                          twipsRect(240, textTops[i], 2055, 375));
        l->setWordWrap(true);
        Label18 << l;
    }
    // The order of the words is the index that guideClick switches on: 0–1 untick the grade and
    // course lists, 2–3 tick them, 4 clears the order, 5–7 are the three demonstrations, and 8 is
    // the hint. Only word 6 is wider.
    struct Word { const char* text; int left, top; bool red; };
    const Word words[] = {{"取消", 1200, 3360, false}, {"取消", 1200, 5040, false}, {"全选", 480, 3360, true},
                          {"全选", 480, 5040, true},   {"清空", 1200, 6600, false}, {"演示", 480, 6600, true},
                          {"演示", 480, 8160, true},   {"演示", 1200, 9720, true},  {"提示", 1200, 1800, true}};
    // Words not drawn red take the active palette's highlight colour.
    const QColor titleBar = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    for (int i = 0; i < 9; ++i) {
        QLabel* l = label(QStringLiteral("Label19_%1").arg(i), QString::fromUtf8(words[i].text),
                          twipsRect(words[i].left, words[i].top, i == 6 ? 1455 : 735, 375));
        l->setFont(songFont(15.75, true));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(words[i].red ? QStringLiteral("#ff0000") : titleBar.name()));
        Label19 << l;
    }
    // Label19[8] is the "提示" word.
    Label19[8]->setCursor(Qt::WhatsThisCursor);
    Label10->lower();
    // Fitting always starts from these design rectangles, so repeated fits never compound. With
    // QWIDGETSIZE_MAX the squeeze below is 0, which gives the natural layout.
    m_guideDesign.insert(Frame16, Frame16->rect());
    for (QLabel* l : Frame16->findChildren<QLabel*>())
        m_guideDesign.insert(l, l->geometry());
    fitGuide(QWIDGETSIZE_MAX);
}

// The guide's rows of labels, one under the other as drawn. A face with a
// taller line than the one drawn for wraps a step's text onto more lines and
// needs more height for a word: each row takes the height its texts need,
// never laid over the row above, and what lies below moves down, the box
// growing with it. A guide taller than `height` gives up the room between
// its rows and lowers its numerals (down to a floor), each in proportion,
// just as much as it must; below the floor it scrolls.
void frmsdpk::fitGuide(int height) {
    // gap is the drawn room above the row, drawn is its design height, need is the height its
    // texts take, and give is what its numeral can surrender.
    struct Row {
        int gap = 0, drawn = 0, need = 0, give = 0;
        QList<QLabel*> labels;
    };
    const QList<QLabel*> numerals{Label11, Label12, Label13, Label14, Label15, Label16};
    // Keying by top makes the map iterate from the top row down.
    std::map<int, Row> rows; // by their drawn top
    for (const auto& [w, at] : m_guideDesign.asKeyValueRange()) {
        auto* l = qobject_cast<QLabel*>(w);
        // Frame16 is no QLabel and is skipped. Label10 is the box, resized at the end.
        if (!l || l == Label10)
            continue;
        Row& row = rows[at.top()];
        row.drawn = std::max(row.drawn, at.height());
        // For a numeral drawn at 735 twips, give is pixels(735) − pixels(480): it may shrink only
        // down to the floor.
        if (numerals.contains(l))
            row.give = std::max(0, at.height() - twipsToPixels(kNumeralFloorTwips));
        else
            row.need = std::max(row.need, l->wordWrap() ? l->heightForWidth(at.width()) : l->sizeHint().height());
        // A row is never shorter than it was drawn.
        row.need = std::max(row.need, at.height());
        row.labels << l;
    }
    const QRect box = m_guideDesign.value(Label10);
    int drawnBottom = box.top(), natural = 0, slack = 0;
    for (auto& [top, row] : rows) {
        // The gap is measured from the previous row's drawn bottom, or from the box's top for the
        // first row. Overlapping rows give 0.
        row.gap = std::max(0, top - drawnBottom);
        drawnBottom = top + row.drawn;
        natural += row.gap + row.need;
        slack += row.gap + row.give;
    }
    // The room below the last row, inside the box and inside the frame, is kept as drawn.
    const int boxFoot = box.top() + box.height() - drawnBottom;
    const int frameBelow = m_guideDesign.value(Frame16).height() - drawnBottom;
    // This is the share of the slack to give up. For example, with box top 16, natural 600,
    // frameBelow 20 and height 586, the excess is 50. With a slack of 100 the squeeze is 0.5,
    // halving every gap and give. A guide that fits clamps to 0; an excess beyond the slack clamps
    // to 1, and the guide then scrolls.
    const double squeeze =
        slack > 0 ? std::clamp(double(box.top() + natural + frameBelow - height) / slack, 0.0, 1.0) : 0.0;
    // y runs as a double and each edge is rounded from it, so rounding errors do not add up down
    // the rows.
    double y = box.top();
    for (const auto& [top, row] : rows) {
        y += row.gap * (1 - squeeze);
        const int rowTop = int(std::lround(y));
        y += row.need - row.give * squeeze;
        for (QLabel* l : row.labels) {
            const QRect at = m_guideDesign.value(l);
            // Labels of one row share its top and height, and keep their drawn left and width.
            l->setGeometry(at.x(), rowTop, at.width(), int(std::lround(y)) - rowTop);
            if (!numerals.contains(l))
                continue;
            // The numerals of one height share their size, found once a window.
            if (const auto fitted = m_numeralFonts.constFind(l->height()); fitted != m_numeralFonts.cend()) {
                l->setFont(*fitted);
            } else {
                SetFontWithinHeight(l, songFont(36, true), 8);
                m_numeralFonts.insert(l->height(), l->font());
            }
        }
    }
    const int bottom = int(std::lround(y));
    // The box and the frame follow the new bottom of the rows.
    Label10->setGeometry(box.x(), box.top(), box.width(), bottom + boxFoot - box.top());
    Frame16->setFixedHeight(bottom + frameBelow);
}

bool frmsdpk::guideEvent(QObject* obj, QEvent* e) {
    // Returning false lets the view go on handling its own resize.
    if (e->type() == QEvent::Resize && obj == Frame16->parentWidget()) { // the scroll area's view
        const int height = static_cast<QResizeEvent*>(e)->size().height();
        fitGuide(height);
        // Room for a scroll bar only where the guide scrolls: the weeks take the rest.
        if (auto* area = qobject_cast<QScrollArea*>(obj->parent()))
            area->setFixedWidth(Frame16->width()
                                + (Frame16->height() > height ? area->verticalScrollBar()->sizeHint().width() : 0));
        return false;
    }
    // Each label answers its own pointer events; none reach the panel beneath.
    if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonPress) {
        // Only the Label19 words take clicks. A press on one is swallowed too, and a click acts
        // only on the release of the left button over an enabled word.
        const int word = Label19.indexOf(qobject_cast<QLabel*>(obj));
        if (word < 0)
            return false;
        if (e->type() == QEvent::MouseButtonRelease && Label19[word]->isEnabled()
            && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            guideClick(word);
        return true;
    }
    if (e->type() != QEvent::MouseMove)
        return false;
    // The pointer over empty guide resets every control.
    if (obj == Frame16 || obj == Label10) {
        guideFullReset();
        return true;
    }
    const QPointF pos = static_cast<QMouseEvent*>(e)->position();
    // Twips, because the keep zones are tested against design coordinates.
    const double x = pixelsToTwips(int(pos.x())), y = pixelsToTwips(int(pos.y()));
    const QList<QObject*> numerals{Label11, Label12, Label13, Label14, Label15, Label16};
    const GuideLabel kinds[] = {GuideLabel::Numeral1, GuideLabel::Numeral2, GuideLabel::Numeral3,
                                GuideLabel::Numeral4, GuideLabel::Numeral5, GuideLabel::Numeral6};
    if (const int n = numerals.indexOf(obj); n >= 0) {
        // A numeral lowered to fit keeps its zones where they were drawn, lower in proportion.
        auto* numeral = static_cast<QWidget*>(obj);
        // The y is scaled back to the drawn height. For example, with a numeral drawn 49 px high
        // and now 32 px, y 16 becomes 16·49/32 = 24.5. max(1) guards a zero height.
        guideHover(kinds[n], 0, x, y * m_guideDesign.value(numeral).height() / std::max(1, numeral->height()));
    } else if (obj == Label17)
        guideHover(GuideLabel::Text1, 0, x, y);
    else if (const int t = Label18.indexOf(qobject_cast<QLabel*>(obj)); t >= 0)
        guideHover(GuideLabel::Text, t, x, y);
    else
        return false;
    return true;
}

// The targets turn green first; InGuideKeepZone then decides whether they stay green or are reset
// here.
void frmsdpk::guideHover(GuideLabel label, int index, double x, double y) {
    QList<QWidget*> targets;
    GuideZone zone = GuideZone::Numeral;
    switch (label) {
    case GuideLabel::Text1:
        zone = GuideZone::FirstStepText;
        // The first step's text lights the same controls as numeral ①, but it tests its own zone.
        [[fallthrough]];
    case GuideLabel::Numeral1:
        targets = {Combo1, List3};
        break;
    case GuideLabel::Numeral2: targets = {List6}; break;
    case GuideLabel::Numeral3: targets = {List5}; break;
    case GuideLabel::Numeral4: targets = {wzhsx}; break;
    case GuideLabel::Numeral5: targets = {Command16}; break;
    case GuideLabel::Numeral6: targets = {Command1}; break;
    case GuideLabel::Text: {
        zone = GuideZone::StepText;
        QWidget* const byIndex[] = {List6, List5, wzhsx, Command16, Command1};
        // This matches the five Label18 texts; any other index leaves all colours alone.
        if (index < 0 || index > 4)
            return;
        targets = {byIndex[index]};
        break;
    }
    }
    for (QWidget* w : targets)
        PaintBackground(w, kGreen);
    if (InGuideKeepZone(zone, x, y))
        return;
    // Steps ① and ② whiten only their own targets. Every other step resets the lists and the two
    // buttons.
    if (label == GuideLabel::Numeral1 || label == GuideLabel::Text1 || label == GuideLabel::Numeral2) {
        for (QWidget* w : targets)
            PaintBackground(w, kWhite);
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{List6, List5, wzhsx})
        PaintBackground(w, kWhite);
    // An invalid colour returns the buttons to their base style.
    PaintBackground(Command1, QColor());
    PaintBackground(Command16, QColor());
}

void frmsdpk::guideFullReset() {
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, List3, List6, List5, wzhsx})
        PaintBackground(w, kWhite);
    PaintBackground(Command16, QColor());
    PaintBackground(Command1, QColor());
    // repaint() draws the buttons at once instead of at the next update.
    Command16->repaint();
    Command1->repaint();
}

void frmsdpk::guideClick(int index) {
    // This sets the state of every item, whether or not it is shown.
    const auto tickAll = [](QListWidget* list, Qt::CheckState state) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(state);
    };
    switch (index) {
    case 0: tickAll(List6, Qt::Unchecked); break;
    case 1: tickAll(List5, Qt::Unchecked); break;
    case 2: tickAll(List6, Qt::Checked); break;
    case 3: tickAll(List5, Qt::Checked); break;
    case 4: ClearOrder(); break;
    case 5:
        // The order is cleared before the demonstration fills m_order, so no earlier entries
        // remain mixed in.
        ClearOrder();
        FillDemoOrderTable(m_order);
        paintOrder();
        break;
    case 6: AssistedPlacement(); break;
    case 7: Command1->click(); break;
    case 8:
        // Entry 1 is chosen only when Combo1 has a second entry; Command3 is clicked either way.
        if (Combo1->count() > 1)
            Combo1->setCurrentIndex(1);
        Command3->click();
        Prompt::message(QStringLiteral("请按住Ctrl在班级课表预览中单击目标单元格！"), PromptIcon::Information,
                        QStringLiteral("orvane"));
        break;
    default: break;
    }
}

} // namespace orv
