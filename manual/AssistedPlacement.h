#pragma once
#include "manual/OrderTable.h"
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace orv {

// What the computer-assisted placement asks of whoever runs it: the by-class
// window (its lists, boxes and CTRL+click) or a benchmark working on the
// database alone.
class AssistedHost {
public:
    virtual ~AssistedHost() = default;
    // Marks the slots full in every class and takes their numbers out.
    virtual void markFullSlots(OrderTable& order) = 0;
    // Chooses the classes of the ticked grades and the course.
    virtual void chooseClassesAndCourse(const QString& course) = 0;
    // The course is taken up: its tick goes; `last` when no course is ticked any more.
    virtual void courseTakenUp(int entry, bool last) = 0;
    // True when no chosen class has a lesson of the course left.
    virtual bool courseDone() = 0;
    // Places the course for the chosen classes at the slot; false when no
    // chosen class is left afterwards.
    virtual bool placeAt(int period, int day) = 0;
    // Called after every cell visited.
    virtual void yieldNow() = 0;
};

struct QueuedCourse {
    QString course;
    bool ticked = false;
};

enum class AssistedEnd { Finished, NoClassLeft };

// For each ticked course in queue order, the slots of the order table in the
// order of their numbers (a course ends when its classes have nothing left).
// The full slots are marked before every entry of the queue.
AssistedEnd RunAssistedPlacement(AssistedHost& host, OrderTable& order, QVector<QueuedCourse> queue);

} // namespace orv

namespace orv {
class JetDb;
// Marks in `order` the slots where every class of `classes` has a row whose
// teacher is not the free marker (a lesson or an empty lesson).
void MarkFullSlots(JetDb& db, const QStringList& classes, OrderTable& order);
} // namespace orv
