// Makes the database files and the two workbooks of a program folder that lacks them.
#include "tools/makedb/DatabaseFiles.h"
#include "tools/makedb/WorkbookFiles.h"
#include "platform/DbError.h"
#include "platform/workbook/WorkbookError.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The program takes exactly one argument, the program folder; anything else prints the usage
    // and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedb PROGRAM_FOLDER\n");
        return 2;
    }
    try {
        // The argument is decoded from the system's local 8-bit encoding.
        const QString folder = QString::fromLocal8Bit(argv[1]);
        // Databases are made before workbooks, and names print only after both succeed, so a
        // workbook failure leaves any databases already made unreported.
        const QStringList made = orv::DatabaseFiles::createMissing(folder) + orv::WorkbookFiles::createMissing(folder);
        for (const QString& f : made)
            std::printf("made %s\n", qPrintable(f));
    } catch (const orv::WorkbookError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    } catch (const orv::DbError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
