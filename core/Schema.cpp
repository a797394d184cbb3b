#include "core/Schema.h"
#include <QMap>

namespace orv::Schema {
namespace {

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

} // namespace

QStringList lastingTables() {
    return {"xxxx", "bjgl", "jsgl", "kcgl", "rkqk", "rktmp", "bjkb", "jskb",
            "kktmp", "xztj", "xztjjs", "xztjhc", "cxjg", "cdxz", "jkb"};
}

QString createStatement(const QString& table) { return statements().value(table); }

void createMissing(JetDb& db, bool withAdmin) {
    Transaction tx(db);
    QStringList tables = lastingTables();
    if (withAdmin)
        tables << QStringLiteral("admin");
    for (const QString& t : tables)
        if (!db.tableExists(t))
            db.exec(createStatement(t));
    if (withAdmin && db.scalar(QStringLiteral("select count(*) from admin")).toInt() == 0)
        db.exec(QStringLiteral("insert into admin ([user],[password],jb) values ('','',1)"));
    tx.commit();
}

QStringList missingTables(JetDb& db) {
    QStringList out;
    for (const QString& t : lastingTables())
        if (!db.tableExists(t))
            out << t;
    return out;
}

} // namespace orv::Schema
