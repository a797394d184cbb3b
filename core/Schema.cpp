/*
 * Holds the database layout as fixed SQL: each table's create statement and the lookup indexes of
 * the timetables, the waiting lessons and the rule tables. The functions read these two maps to
 * create a table with its indexes, recreate it, add the tables a file lacks, list the missing ones
 * and derive a table's text columns from its statement. Index statements carry "if not exists", so
 * createAllIndexes can run on every opening. Table creation has no such guard, so callers check
 * tableExists first.
 */
#include "core/Schema.h"
#include "core/SlotMarkers.h"
#include <QMap>
#include <QRegularExpression>

namespace orv::Schema {
namespace {

// Keyed by lower-case table name; createStatement gives an empty string for any other key.
// textColumns reads the columns back from these texts, so a column is listed only when its type is
// written here as text.
const QMap<QString, QString>& statements() {
    static const QMap<QString, QString> s = {
        {"xxxx", "create table xxxx (xxm text ,zskts short,swkss short,xwkss short,wskss short);"},
        {"bjgl", "create table bjgl (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,bjm text ,bzr text ,riqi text);"},
        {"jsgl", "create table jsgl (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,jsm text ,xb text,riqi text);"},
        {"kcgl", "create table kcgl (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,njm text ,kcm text,kss short);"},
        {"rkqk", "create table rkqk (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,jsm text ,bjm text ,kcm text,kss short);"},
        {"rktmp", "create table rktmp (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,jsm text ,bjm text,kcm text,kss short,zy short);"},
        {"bjkb", "create table bjkb (jsm text ,bjm text ,xq short,jc short,kcm text,rom short,zt short);"},
        {"jskb", "create table jskb (jsm text ,bjm text ,xq short,jc short,kcm text,rom short,zt short);"},
        {"kktmp", "create table kktmp (kkks short,bjm text);"},
        {"xztj", "create table xztj (bjm text ,xq short,jc short,kcm text,jsm text );"},
        {"xztjjs", "create table xztjjs (jsm text ,bjm text,kss short );"},
        {"xztjhc", "create table xztjhc (bjm text ,kcm text,kcm1 text );"},
        {"cxjg", "create table cxjg (jsm text ,bjm text ,xq short,jc short,kcm text,rom short,zt short);"},
        {"cdxz", "create table cdxz (jsm text ,bjm text ,xq short,jc short,kcm text,rom short,zt short);"},
        {"jkb", "create table jkb (km0 text);"},
        {"admin", "create table admin ([user] text,[password] text,jb short);"},
    };
    return s;
}

// The timetables and the lessons still to place are looked up cell by cell,
// the rules by course and teacher.
// No full index leads with `bjkb`.`jsm` or `jskb`.`bjm`: most rows hold the
// free marker there, and an index on it would draw the planner away from the
// selective class or teacher column. The class rows of one teacher at a slot
// (is the teacher already teaching there?) have a partial index without the
// free rows, which only a query naming `jsm<>'null'` can use.
const QMap<QString, QStringList>& indexes() {
    // Keyed by lower-case table name; createIndexes lowers the name before the lookup, and a table
    // absent here gets no index.
    static const QMap<QString, QStringList> s = {
        {"bjkb",
         {"create index if not exists ix_bjkb_cell on bjkb (bjm, xq, jc)",
          "create index if not exists ix_bjkb_teacher on bjkb (jsm, xq, jc) where jsm<>" ORV_FREE_SLOT_SQL}},
        {"jskb", {"create index if not exists ix_jskb_cell on jskb (jsm, xq, jc)"}},
        {"rktmp",
         {"create index if not exists ix_rktmp_class on rktmp (bjm, jsm, kcm)",
          "create index if not exists ix_rktmp_teacher on rktmp (jsm)",
          "create index if not exists ix_rktmp_id on rktmp (Id)"}},
        // The rule check asks the rule tables by course and by teacher.
        {"xztj", {"create index if not exists ix_xztj_course on xztj (kcm, bjm)"}},
        {"xztjhc",
         {"create index if not exists ix_xztjhc_course on xztjhc (kcm)",
          "create index if not exists ix_xztjhc_other on xztjhc (kcm1)"}},
        {"xztjjs", {"create index if not exists ix_xztjjs_teacher on xztjjs (jsm)"}},
    };
    return s;
}

} // namespace

// The tables every file keeps, used by HasRows and missingTables; admin is not among them and is
// added by createMissing only on request.
QStringList lastingTables() {
    return {"xxxx", "bjgl", "jsgl", "kcgl", "rkqk", "rktmp", "bjkb", "jskb",
            "kktmp", "xztj", "xztjjs", "xztjhc", "cxjg", "cdxz", "jkb"};
}

QString createStatement(const QString& table) { return statements().value(table); }

// For table rktmp and name tmp1 this gives "create table tmp1 (Id COUNTER ..."; an unknown table
// gives an empty string.
QString createStatementNamed(const QString& table, const QString& name) {
    const QString statement = createStatement(table);
    const QString head = QStringLiteral("create table ") + table;
    return statement.startsWith(head) ? QStringLiteral("create table ") + name + statement.mid(head.size()) : QString();
}

// Takes each word after "(" or "," that is followed by "text", brackets allowed. For bjgl this
// gives bjm, bzr and riqi; for admin it gives user and password.
QStringList textColumns(const QString& table) {
    static const QRegularExpression column(QStringLiteral("[(,]\\s*\\[?(\\w+)\\]?\\s+text\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = column.globalMatch(createStatement(table)); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

void createIndexes(JetDb& db, const QString& table) {
    for (const QString& sql : indexes().value(table.toLower()))
        db.exec(sql);
}

// Tables the file lacks are skipped, so no index is asked for on an absent table.
void createAllIndexes(JetDb& db) {
    for (auto it = indexes().cbegin(); it != indexes().cend(); ++it)
        if (db.tableExists(it.key()))
            createIndexes(db, it.key());
}

void createTable(JetDb& db, const QString& table) {
    db.exec(createStatement(table));
    createIndexes(db, table);
}

void recreateTable(JetDb& db, const QString& table) {
    Transaction tx(db);
    if (db.tableExists(table))
        db.exec(QStringLiteral("Drop table ") + table);
    createTable(db, table);
    tx.commit();
}

// Existing tables and their rows are left as they are. With withAdmin, an empty admin table gets
// one default row with jb 1.
void createMissing(JetDb& db, bool withAdmin) {
    Transaction tx(db);
    QStringList tables = lastingTables();
    if (withAdmin)
        tables << QStringLiteral("admin");
    for (const QString& t : tables)
        if (!db.tableExists(t))
            createTable(db, t);
    if (withAdmin && db.scalar(QStringLiteral("select count(*) from admin")).toInt() == 0)
        db.exec(QStringLiteral("insert into admin ([user],[password],jb) values ('','',1)"));
    tx.commit();
}

// Listed in the order of lastingTables; admin is never reported.
QStringList missingTables(JetDb& db) {
    QStringList out;
    for (const QString& t : lastingTables())
        if (!db.tableExists(t))
            out << t;
    return out;
}

} // namespace orv::Schema
