// Makes the database files of a program folder that lacks them.
#include "tools/makedb/DatabaseFiles.h"
#include "platform/DbError.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedb PROGRAM_FOLDER\n");
        return 2;
    }
    try {
        const QStringList made = orv::DatabaseFiles::createMissing(QString::fromLocal8Bit(argv[1]));
        for (const QString& f : made)
            std::printf("made %s\n", qPrintable(f));
    } catch (const orv::DbError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
