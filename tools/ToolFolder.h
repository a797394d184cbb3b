#pragma once
#include "bench/BenchSchool.h"
#include "bench/EnglishNames.h"
#include "core/Session.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace orv::tools {

// What a tool that walks through the program runs on: the options
// `--out FOLDER` (made; absolute), `--classes N` (0, the default: the
// demonstration school), `--days D` (the generated school's days a week, 5
// unless given), `--english` (the school's courses and teachers
// renamed to long English names) and `--long-class-names` (its first four
// classes named with 11 to 32 characters), and a copy of the program folder's files in a
// temporary folder that becomes the program folder, so that the tool never
// changes the user's data; with N > 0 a generated, scheduled school of N
// classes is in use there.
class ToolFolder {
public:
    ToolFolder(const char* program, const QStringList& args) {
        const int outAt = int(args.indexOf(QStringLiteral("--out")));
        const int classesAt = int(args.indexOf(QStringLiteral("--classes")));
        const int daysAt = int(args.indexOf(QStringLiteral("--days")));
        if (outAt < 0 || outAt + 1 >= args.size()) {
            std::fprintf(stderr, "usage: %s --out FOLDER [--classes N [--days D]] [--english] [--long-class-names]\n",
                         program);
            return;
        }
        out = QDir(args[outAt + 1]).absolutePath();
        QDir().mkpath(out);
        classes = classesAt >= 0 && classesAt + 1 < args.size() ? args[classesAt + 1].toInt() : 0;
        const QDir bin(QCoreApplication::applicationDirPath());
        for (const QString f : {"orvane.mdb", "pk.mdb", "zkb.xlsx", "bjkb.xlsx"})
            QFile::copy(bin.filePath(f), QDir(folder.path()).filePath(f));
        Session::setProgramFolder(folder.path());
        const int days = daysAt >= 0 && daysAt + 1 < args.size() ? args[daysAt + 1].toInt() : 5;
        if (classes > 0)
            bench::useScheduledSchool(folder.path(), bench::SchoolPlan{classes, days});
        const bool english = args.contains(QStringLiteral("--english"));
        const bool longClassNames = args.contains(QStringLiteral("--long-class-names"));
        if (english || longClassNames) {
            Session::setConn(conn());
            JetDb db = Session::db();
            if (english)
                bench::useEnglishNames(db);
            if (longClassNames)
                bench::useLongClassNames(db);
        }
    }
    bool ok() const { return !out.isEmpty(); }
    // The connection of the school the tool runs on.
    QString conn() const { return classes > 0 ? Session::schoolConn() : Session::demoConn(); }

    QTemporaryDir folder;
    QString out;
    int classes = 0;
};

} // namespace orv::tools
