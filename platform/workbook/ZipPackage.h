#pragma once
#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orv {

// The zip package of a workbook file, read with bounds: a part that inflates
// past kMaxPartSize, or a package that inflates past kMaxTotalSize, is refused
// as too large; one of more than kMaxParts parts as invalid. Every failure
// throws WorkbookError (File) naming the file.
// The caps are many times what the program's own workbooks need (a sheet of
// 100,000 assignments is some 15 MB), so a deflate bomb costs little.
class ZipPackage {
public:
    static constexpr qint64 kMaxPartSize = 32 * 1024 * 1024;
    static constexpr qint64 kMaxTotalSize = 96 * 1024 * 1024;
    static constexpr int kMaxParts = 4000;

    explicit ZipPackage(const QString& path);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    QStringList partNames() const { return m_names; }
    bool hasPart(const QString& name) const { return m_nameSet.contains(name); }
    // The part's bytes; throws when it is missing or too large.
    QByteArray read(const QString& name);

    // Writes `target` as a copy of the package at `source` in which the parts
    // of `replaced` get new bytes (added when new) and the parts of `dropped`
    // go; every other part is copied unchanged. Written to a temporary file
    // beside the target, which then replaces it.
    static void writePatched(const QString& source, const QString& target,
                             const QMap<QString, QByteArray>& replaced, const QStringList& dropped);

    // A workbook file that exists but cannot be written is refused before any work.
    static void checkWritable(const QString& target);
    // Moves a finished temporary file over the target in one step.
    static void replaceFile(const QString& tmp, const QString& target);

private:
    QString m_path;
    void* m_zip = nullptr;
    QStringList m_names;
    QSet<QString> m_nameSet;
    qint64 m_readTotal = 0;
};

} // namespace orv
