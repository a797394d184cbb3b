/*
 * Runs assisted placement of queued courses and caches the database reads it needs between
 * transaction openings. RunAssistedPlacement walks the queue: for each ticked entry the host picks
 * classes and course, then slots are offered in rising order number. This goes on until the host
 * reports the course done or a placement is refused. Helpers mark slots where every chosen class
 * is busy and read lessons left per class from rktmp. AssistedReads caches these results, keyed on
 * FrameCommits' opening count. FrameCommits holds one transaction for the run, and
 * CommitsBeforePrompts routes every prompt through FrameCommits::outside.
 */
#include "manual/AssistedPlacement.h"
#include "core/MarkerNames.h"
#include "manual/PlacementTally.h"
#include "scheduling/rules/RuleChoices.h"
#include <algorithm>

namespace orv {

AssistedEnd RunAssistedPlacement(JetDb& db, AssistedHost& host, OrderTable& order, QVector<QueuedCourse> queue) {
    RefuseRunOn(db);
    for (int j = 0; j < queue.size(); ++j) {
        // Full slots are marked before every queue entry, ticked or not, and before the highest
        // order number is read. Each course therefore sees the slots filled by the courses before
        // it.
        host.markFullSlots(order);
        const int highest = order.HighestOrderNumber();
        if (!queue[j].ticked)
            continue;
        host.chooseClassesAndCourse(queue[j].course);
        // The entry is unticked before the host is told, so the second argument is true exactly
        // when this was the last ticked entry.
        queue[j].ticked = false;
        host.courseTakenUp(j, std::none_of(queue.begin(), queue.end(), [](const QueuedCourse& c) { return c.ticked; }));
        // Order numbers run 1..highest in turn, and each number scans every slot period by period,
        // day by day. courseDone is checked only between order numbers.
        for (int k = 1; k <= highest; ++k) {
            if (host.courseDone())
                break;
            for (int p = 1; p <= order.periods(); ++p)
                for (int d = 1; d <= order.days(); ++d) {
                    // A refused placement ends the whole run at once; later queue entries are not
                    // reached.
                    if (order.at(p, d) == k && !host.placeAt(p, d))
                        return AssistedEnd::NoClassLeft;
                    // The run yields after every slot scanned, whether or not the slot matched.
                    host.yieldNow();
                }
        }
    }
    return AssistedEnd::Finished;
}

} // namespace orv

#include "core/SlotMarkers.h"

namespace orv {

namespace {
// One '?' for each class, the classes appended to `params`.
QString classMarks(const QStringList& classes, QVariantList& params) {
    QStringList marks;
    for (const QString& c : classes) {
        marks << QStringLiteral("?");
        params << c;
    }
    return marks.join(QLatin1Char(','));
}
} // namespace

void MarkFullSlots(JetDb& db, const QStringList& classes, OrderTable& order) {
    if (classes.isEmpty())
        return;
    // kFree binds first, for jsm<>?, and the class names follow. A row whose teacher is the free
    // marker does not make its class busy.
    QVariantList params{SlotMarkers::kFree};
    const QString marks = classMarks(classes, params);
    const Recordset rs = db.query(QStringLiteral("select xq, jc, count(distinct bjm) from bjkb where jsm<>? and bjm in (%1)"
                                                 " group by xq, jc order by xq, jc")
                                      .arg(marks),
                                  params);
    // Duplicates are removed because count(distinct bjm) could never reach a count that includes
    // them. For example, classes {A,A,B} give all = 2, and a slot where both A and B are busy is
    // marked.
    const int all = int(QSet<QString>(classes.begin(), classes.end()).size());
    for (const QVariantList& r : rs.rows())
        if (r.value(2).toInt() == all)
            order.markFull(r.value(1).toInt(), r.value(0).toInt());
}

void MarkFullSlots(RuleSnapshot& weeks, const QStringList& classes, OrderTable& order) {
    const QSet<QString> all(classes.begin(), classes.end());
    if (all.isEmpty())
        return;
    for (int p = 1; p <= order.periods(); ++p)
        for (int d = 1; d <= order.days(); ++d)
            if (std::all_of(all.begin(), all.end(), [&](const QString& c) { return weeks.classCellTaken(c, d, p); }))
                order.markFull(p, d);
}

void LessonsLeftByClass::read(JetDb& db, const QStringList& classes, const QString& course) {
    m_rows.clear();
    m_course = course;
    if (classes.isEmpty())
        return;
    QVariantList params{course};
    const QString marks = classMarks(classes, params);
    const Recordset rs = db.query(
        QStringLiteral("select bjm, rowid, jsm, kss from rktmp where kcm=? and bjm in (%1) order by rowid").arg(marks),
        params);
    for (const QVariantList& r : rs.rows()) {
        const QVariant kss = r.value(3);
        // Rows are grouped under textKey of the class and kept in rowid order from the query. A
        // null kss stays nullopt rather than 0.
        m_rows[textKey(r.value(0).toString())].push_back(
            {r.value(1).toLongLong(), r.value(2).toString(), kss.isNull() ? std::nullopt : std::optional(kss.toInt())});
    }
}

int LessonsLeftByClass::of(const QString& cls) const {
    std::optional<int> most;
    // Gives the largest non-null kss among the class's rows. It is 0 when the class has no rows or
    // only null counts, so counts null, 2 and 5 give 5.
    for (const Row& r : m_rows.value(textKey(cls)))
        if (r.kss)
            most = std::max(most.value_or(*r.kss), *r.kss);
    return most.value_or(0);
}

// A null count first, then the rows with lessons left, then the others,
// each in rowid order.
int LessonsLeftByClass::rowToPlace(const std::vector<Row>& rows) {
    // A null count ranks 0, a positive count 1, and zero or negative 2. The strict < keeps the
    // earliest row among equal ranks, so kss 0, 3 and null picks the null row at index 2.
    const auto rank = [](const Row& r) { return !r.kss ? 0 : *r.kss > 0 ? 1 : 2; };
    int best = rows.empty() ? -1 : 0;
    for (int i = 1; i < int(rows.size()); ++i)
        if (rank(rows[size_t(i)]) < rank(rows[size_t(best)]))
            best = i;
    return best;
}

std::optional<Assignment> LessonsLeftByClass::toPlace(const QString& cls) const {
    const auto it = m_rows.constFind(textKey(cls));
    const int i = it == m_rows.cend() ? -1 : rowToPlace(*it);
    if (i < 0)
        return std::nullopt;
    const Row& r = (*it)[size_t(i)];
    // A null kss is reported as 0 lessons.
    return Assignment{r.rowid, cls, r.jsm, m_course, r.kss.value_or(0)};
}

void LessonsLeftByClass::placedOne(const QString& cls) {
    // The placement counted its lesson off that row, which had lessons left.
    const auto it = m_rows.find(textKey(cls));
    // placedOne picks its row with the same rowToPlace as toPlace, so it decrements the row just
    // offered. A row with a null or zero count is left as it is.
    const int i = it == m_rows.end() ? -1 : rowToPlace(*it);
    if (i >= 0 && (*it)[size_t(i)].kss.value_or(0) > 0)
        --*(*it)[size_t(i)].kss;
}

bool LessonsLeftByClass::anyLeft() const {
    for (const std::vector<Row>& rows : m_rows)
        for (const Row& r : rows)
            if (r.kss.value_or(0) > 0)
                return true;
    return false;
}

void AssistedReads::readLeft(JetDb& db, const QStringList& classes, const QString& course) {
    // The rows are re-read only after a new opening or a change of course. The class list is not
    // part of the key, so another list with the same course reuses the old rows.
    if (m_leftRead == m_commits.openings() && m_leftCourse == course)
        return;
    m_left.read(db, classes, course);
    m_leftRead = m_commits.openings();
    m_leftCourse = course;
}

int AssistedReads::lessonsLeft(JetDb& db, const QStringList& classes, const QString& course, const QString& cls) {
    readLeft(db, classes, course);
    return m_left.of(cls);
}

std::optional<Assignment> AssistedReads::toPlace(JetDb& db, const QStringList& classes, const QString& course,
                                                const QString& cls) {
    readLeft(db, classes, course);
    return m_left.toPlace(cls);
}

bool AssistedReads::anyLeft(JetDb& db, const QStringList& classes, const QString& course) {
    readLeft(db, classes, course);
    return m_left.anyLeft();
}

QStringList AssistedReads::classesOfGrade(JetDb& db, const QString& grade) {
    // The whole grade cache is dropped whenever the opening count has moved.
    if (m_gradesRead != m_commits.openings()) {
        m_grades.clear();
        m_gradesRead = m_commits.openings();
    }
    const auto it = m_grades.constFind(grade);
    if (it != m_grades.cend())
        return *it;
    return m_grades.insert(grade, RuleChoices(db).scheduledClassesOfGrade(grade)).value();
}

void AssistedReads::placedOne(const QString& cls) { m_left.placedOne(cls); }

// The transaction begins at construction and lasts until the destructor commits it.
FrameCommits::FrameCommits(JetDb db) : m_db(std::move(db)), m_rules(m_db) { m_db.begin(); }

RuleSnapshot& AssistedReads::weeks(JetDb& db) {
    // The snapshot is rebuilt when missing, after a new opening, or when the connection's change
    // count has moved since the last build or weeksKeptCurrent.
    if (!m_weeks || m_weeksRead != m_commits.openings() || m_weeksChanges != db.changesMade()) {
        // The old snapshot is destroyed before m_weeksDb, the connection it reads through, is
        // replaced.
        m_weeks.reset();
        m_weeksDb = db;
        m_weeks = std::make_unique<RuleSnapshot>(*m_weeksDb);
        m_weeksRead = m_commits.openings();
        m_weeksChanges = db.changesMade();
    }
    return *m_weeks;
}

// A caller that kept the snapshot in step itself records the current change count here, so the
// next weeks() keeps the snapshot.
void AssistedReads::weeksKeptCurrent(JetDb& db) { m_weeksChanges = db.changesMade(); }

void FrameCommits::afterOpening(const QString& markBefore) {
    try {
        // An unchanged change mark means nothing committed meanwhile, so the caches stay valid.
        if (m_db.changeMark() == markBefore)
            return;
    } catch (const DbError&) {
        // Unknown: take everything for changed.
    }
    // Raising the opening count invalidates every AssistedReads cache keyed on it, and the
    // in-memory rule tables are told the rules may have changed.
    ++m_openings;
    RuleTablesInMemory::rulesMayHaveChanged();
}

FrameCommits::~FrameCommits() {
    // What the run placed stays, also when it ends by an error: each
    // placement was whole, a failed one rolled back to its own savepoint.
    try {
        m_db.commit();
    } catch (...) {
        // If commit throws, a rollback is tried; errors from both are swallowed, so the destructor
        // never throws.
        try {
            m_db.rollback();
        } catch (...) {
        }
    }
}

class CommitsBeforePrompts::Backend : public PromptBackend {
public:
    explicit Backend(FrameCommits& commits) : m_commits(commits) {}
    void message(const QString& text, PromptIcon icon, const QString& title) override {
        // Each override forwards to the previous backend inside m_commits.outside and returns that
        // backend's result.
        m_commits.outside([&] { inner->message(text, icon, title); });
    }
    bool question(const QString& text, PromptIcon icon, const QString& title) override {
        return m_commits.outside([&] { return inner->question(text, icon, title); });
    }
    QString input(const QString& text, const QString& title, const QString& initial) override {
        return m_commits.outside([&] { return inner->input(text, title, initial); });
    }
    QString openFile(const QString& caption, const QString& dir, const QString& filter) override {
        return m_commits.outside([&] { return inner->openFile(caption, dir, filter); });
    }
    QString saveFile(const QString& caption, const QString& dir, const QString& filter) override {
        return m_commits.outside([&] { return inner->saveFile(caption, dir, filter); });
    }
    QString chooseFolder(const QString& caption, const QString& dir) override {
        return m_commits.outside([&] { return inner->chooseFolder(caption, dir); });
    }
    int execDialog(QDialog* dialog) override {
        return m_commits.outside([&] { return inner->execDialog(dialog); });
    }
    std::unique_ptr<PromptBackend> inner;

private:
    FrameCommits& m_commits;
};

CommitsBeforePrompts::CommitsBeforePrompts(FrameCommits& commits) : m_backend(new Backend(commits)) {
    // Installs this backend and keeps the one it replaced in inner. m_backend stays a raw pointer
    // to the object Prompt now owns.
    m_backend->inner = Prompt::setBackend(std::unique_ptr<PromptBackend>(m_backend));
}

// The previous backend is moved out before the call; the backend returned by setBackend, this one,
// is then dropped and destroyed.
CommitsBeforePrompts::~CommitsBeforePrompts() { Prompt::setBackend(std::move(m_backend->inner)); }

int LessonsLeftOf(JetDb& db, const QVector<std::pair<QStringList, QString>>& taken) {
    int left = 0;
    for (const auto& [classes, course] : taken) {
        // An empty class list contributes nothing, which also avoids an empty in().
        if (classes.isEmpty())
            continue;
        QVariantList params{course};
        const QString marks = classMarks(classes, params);
        // sum skips null kss values, and coalesce turns no matching rows into 0.
        left += db.scalar(QStringLiteral("select coalesce(sum(kss), 0) from rktmp where kcm=? and bjm in (") + marks
                              + QStringLiteral(")"),
                          params)
                    .toInt();
    }
    return left;
}

QString AssistedResult(int placed, int left) {
    return PlacementTally(placed, left, PlacementUnit::Lessons);
}

} // namespace orv
