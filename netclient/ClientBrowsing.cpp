// The client window's read requests, the list clicks that send them and the
// events routed from the frames, the list view and the class grid.
#include "netclient/BlockGrid.h"
#include "netclient/ClientTexts.h"
#include "netclient/Inform.h"
#include "netclient/clnmain.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include <QCoreApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>

namespace orv {

namespace R = net::Request;

namespace {

// Gives the text of the first selected item, or an empty QString when nothing is selected; the
// request methods below treat that empty string as "not chosen".
QString selectedText(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

// The first empty choice refuses with its text; true when every choice is made.
bool chosen(std::initializer_list<std::pair<QString, QString>> choices) {
    // Choices are checked in the order given and only the first empty one is reported, so
    // requestRemainingLessons asks for the teacher before the class.
    for (const auto& [value, refusal] : choices)
        if (value.isEmpty()) {
            inform(refusal);
            return false;
        }
    return true;
}
} // namespace

// Each of these reads the current selection of one list and is empty while that list has nothing
// selected.
QString clnmain::chosenClass() const { return selectedText(List1); }
QString clnmain::chosenTeacher() const { return selectedText(List2); }
QString clnmain::classOfTeacher() const { return selectedText(List3); }

void clnmain::requestSchoolShape() { send(R::schoolShape()); }

void clnmain::requestAllClasses() { send(R::allClasses()); }

void clnmain::requestTeachersOfClass() {
    if (chosen({{chosenClass(), ClientText::ChooseClass}}))
        send(R::teachersOfClass(chosenClass()));
}

void clnmain::requestClassTimetable() {
    if (chosen({{chosenClass(), ClientText::ChooseClass}}))
        send(R::classTimetable(chosenClass()));
}

void clnmain::requestRemainingLessons() {
    if (chosen({{chosenTeacher(), ClientText::ChooseTeacher}, {chosenClass(), ClientText::ChooseClass}}))
        send(R::remainingLessons(chosenTeacher(), chosenClass()));
}

void clnmain::requestClassesOfTeacher() {
    if (chosen({{chosenTeacher(), ClientText::ChooseTeacher}}))
        send(R::classesOfTeacher(chosenTeacher()));
}

void clnmain::requestTeacherTimetable() {
    // WeekTeacher is recorded only when send reports success, so redrawSideGrids asks again only
    // for a week whose request actually went out.
    if (chosen({{chosenTeacher(), ClientText::ChooseTeacherFormal}}) && send(R::teacherTimetable(chosenTeacher())))
        WeekTeacher = chosenTeacher();
}

void clnmain::requestClassGrid() {
    if (chosen({{classOfTeacher(), ClientText::ChooseClass}}))
        send(R::classGrid(classOfTeacher()));
}

// Each side grid is asked for again only when its subject is still known; a side with nothing
// chosen sends nothing.
void clnmain::redrawSideGrids() {
    if (!WeekTeacher.isEmpty())
        send(R::teacherTimetable(WeekTeacher));
    if (!classOfTeacher().isEmpty())
        send(R::classGrid(classOfTeacher()));
    if (!ArmedTeacher.isEmpty())
        send(R::teacherGrid(ArmedTeacher));
}

void clnmain::List1_Click() {
    // The request is sent before the captions change, and it informs and sends nothing when no
    // class is selected.
    requestTeachersOfClass();
    Frame2->setTitle(chosenClass() + ClientText::TeachersOf);
    Frame5->setTitle(chosenClass() + ClientText::ClassTimetableOf);
    layoutFrames(); // a caption naming a long class takes more lines
    // SwapArmed is cleared, so the next click on the class grid is not taken as a swap for a
    // lesson armed under the earlier class.
    SwapArmed = false;
}

void clnmain::List2_Click() {
    // A reply already waiting is handled before the new request leaves.
    QCoreApplication::processEvents();
    requestRemainingLessons();
    Frame3->setTitle(chosenTeacher() + ClientText::ClassesOf);
    Frame4->setTitle(chosenTeacher() + ClientText::In + chosenClass() + ClientText::CoursesOf);
    Frame6->setTitle(chosenTeacher() + ClientText::PersonalTimetable);
    layoutFrames();
}

void clnmain::List3_Click() {
    requestClassGrid();
    Frame7->setTitle(classOfTeacher() + ClientText::ClassTimetableOf);
    layoutFrames();
}

void clnmain::Lv1_Click() {
    if (Lv1->selectedItems().isEmpty())
        inform(ClientText::ChooseCourse);
}

bool clnmain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Maps each frame to the grid it holds and its margins: the class grid in Frame5 uses
        // ClassGridMargins, the other three use SideGridMargins.
        const std::pair<QObject*, std::pair<TimetableGrid*, GridMargins>> frames[] = {
            {Frame5, {Mg, ClassGridMargins}},
            {Frame6, {mgjs, SideGridMargins}},
            {Frame7, {mgbj, SideGridMargins}},
            {Frame8, {mgdz, SideGridMargins}}};
        for (const auto& [f, target] : frames)
            if (watched == f) {
                ToggleBlockRows(*target.first, PeriodCount, target.second);
                // The double-click is consumed here, so the frame does not handle it too.
                return true;
            }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (watched == Lv1->viewport()) {
            // After the view has taken the click, so its selection is the new one.
            QMetaObject::invokeMethod(this, [this] { Lv1_Click(); }, Qt::QueuedConnection);
        } else if (watched == Mg->viewport()) {
            // indexAt returns an invalid index for a release outside every cell, such as below the
            // last row, and that release is ignored.
            const QModelIndex index = Mg->indexAt(e->position().toPoint());
            if (index.isValid())
                Mg_MouseUp(e->button(), e->modifiers(), index.row(), index.column(), e->globalPosition().toPoint());
        }
    }
    // Every other event, and a release that was handled above, still reaches the base class
    // filter.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace orv
