// The folders of the program stack from the bottom up: each includes only
// itself and folders below it, never the tests, benchmarks or tools. The subsystems of windows stand side by side
// and meet through the window registry, never by including one another.
#include "tests/support/TestPrelude.h"
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

const QList<QStringList> kLayers = {
    {"platform"},
    {"core"},
    {"scheduling"},
    {"timetable"},
    {"reports"},
    {"swapwindows"},
    {"about", "manual", "adjust", "postmgmt", "exchange", "netserver", "invigilation"},
    {"app", "netclient"},
};

int layerOf(const QString& folder) {
    for (int i = 0; i < kLayers.size(); ++i)
        if (kLayers[i].contains(folder))
            return i;
    return -1;
}

} // namespace

class TestFolderLayers : public QObject {
    Q_OBJECT
private slots:
    void everyFolderIncludesOnlyFoldersBelowIt() {
        const QString root = QStringLiteral(ORV_SOURCE_DIR);
        const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([A-Za-z_]+)/"),
                                         QRegularExpression::MultilineOption);
        QStringList faults;
        int files = 0;
        for (const QStringList& layer : kLayers)
            for (const QString& folder : layer) {
                QDirIterator it(root + '/' + folder, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QString path = it.next();
                    QFile file(path);
                    QVERIFY(file.open(QIODevice::ReadOnly));
                    ++files;
                    const QString text = QString::fromUtf8(file.readAll());
                    for (auto m = include.globalMatch(text); m.hasNext();) {
                        const QString used = m.next().captured(1);
                        // A folder outside the program (tests, bench, tools) is never below it.
                        const int level = layerOf(used);
                        if (used != folder && (level < 0 || level >= layerOf(folder)))
                            faults << path.mid(root.size() + 1) + " includes " + used + '/';
                    }
                }
            }
        QVERIFY(files > 100);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestFolderLayers)
#include "test_folder_layers.moc"
