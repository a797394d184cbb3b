#pragma once
#include "platform/JetDb.h"
#include "postmgmt/SlotRows.h"
#include <QSet>

namespace orv {

// What the lists and the assignments name, so that a lesson referring to
// something gone is told apart: every lesson's class and teacher are listed
// (`bjgl`, `jsgl`) and its class, teacher and course are an assignment
// (`rkqk`); a class's empty lesson has no teacher and needs none. Names
// compare as the database compares them.
class ListedNames {
public:
    explicit ListedNames(JetDb& db);
    // Why a class lesson refers to what is gone, as the clerk reads it
    // ("任课信息中没有初一(1)班音乐（杜翠英）"); empty when it does not.
    QString fault(const SlotRow& lesson) const;
    // Why an assignment or a waiting lesson names what is gone: its class or
    // its teacher not listed ("班级信息中没有初一(1)班"); empty when both are.
    QString nameFault(const QString& cls, const QString& teacher) const;
    // Whether the class (teacher) list holds the name.
    bool classListed(const QString& cls) const { return m_classes.contains({cls}); }
    bool teacherListed(const QString& teacher) const { return m_teachers.contains({teacher}); }
    // A class row without a teacher (NULL) that stands for a lesson: its
    // course is one the class is assigned (else it is an older file's empty lesson).
    bool lessonWithoutTeacher(const SlotRow& classRow) const;

    // Names read from one table, each entry's names joined: as written, and
    // folded as the database compares them. A timetable spells nearly every
    // name as its list does, so most lookups end at the written form.
    struct Names {
        QSet<QString> written, folded;
        QSet<QString> formed; // a single name's stored form, folded

        bool contains(const QStringList& names) const;
    };

private:
    Names m_classes, m_teachers, m_assignments, m_classCourses;
};

// A slot as the clerk reads it: "星期三第4节".
QString SlotText(int day, int period);

} // namespace orv
