#pragma once
#include "platform/JetDb.h"
#include <QTemporaryDir>

namespace orv::test {

// A temporary program folder with fresh database files (pk.mdb empty,
// orvane.mdb with the demonstration school); the program folder points at it
// for the fixture's life.
// A file's bytes (empty when it cannot be read): a database left alone is byte for byte the same.
QByteArray fileBytes(const QString& path);

class TestFolder {
public:
    enum Files { Both, None };
    explicit TestFolder(Files files = Both);
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    JetDb school() const;
    // Puts the build's two workbooks (bjkb.xlsx, zkb.xlsx) into the folder.
    void makeWorkbooks() const;
    JetDb demo() const;

private:
    QTemporaryDir m_dir;
};

} // namespace orv::test
