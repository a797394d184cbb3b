/*
 * Opens a workbook's zip package with libzip, reads its parts under size caps, and writes changed
 * copies. The constructor lists the entry names once. read adds every inflated byte to m_readTotal
 * across all calls, so the total cap covers the package as a whole. writePatched works on a
 * temporary copy and ends with replaceFile, so the target changes only after the new package is
 * fully written.
 */
#include "platform/workbook/ZipPackage.h"
#include "platform/workbook/WorkbookError.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <zip.h>

namespace orv {

namespace {
zip_t* asZip(void* z) { return static_cast<zip_t*>(z); }

[[noreturn]] void invalid(const QString& path) { throw WorkbookError::file(WorkbookError::invalidFileText(path)); }
[[noreturn]] void tooLarge(const QString& path) { throw WorkbookError::file(WorkbookError::tooLargeFileText(path)); }
[[noreturn]] void unwritable(const QString& path) {
    throw WorkbookError::file(WorkbookError::unwritableFileText(path));
}
} // namespace

// Checking for a regular file first lets a missing path be reported as missing, not as an invalid
// package.
ZipPackage::ZipPackage(const QString& path) : m_path(path) {
    if (!QFileInfo(path).isFile())
        throw WorkbookError::file(WorkbookError::missingFileText(path));
    int error = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!m_zip) {
        if (error == ZIP_ER_OPEN || error == ZIP_ER_READ)
            throw WorkbookError::file(WorkbookError::missingFileText(path));
        invalid(path);
    }
    const zip_int64_t n = zip_get_num_entries(asZip(m_zip), 0);
    // The archive is closed here because a constructor that throws runs no destructor.
    if (n < 0 || n > kMaxParts) {
        zip_close(asZip(m_zip));
        m_zip = nullptr;
        invalid(path);
    }
    for (zip_int64_t i = 0; i < n; ++i)
        m_names << QString::fromUtf8(zip_get_name(asZip(m_zip), zip_uint64_t(i), ZIP_FL_ENC_GUESS));
    m_nameSet = QSet<QString>(m_names.begin(), m_names.end());
}

ZipPackage::~ZipPackage() {
    // zip_discard closes the read-only archive without writing anything back.
    if (m_zip)
        zip_discard(asZip(m_zip));
}

QByteArray ZipPackage::read(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    zip_file_t* f = zip_fopen(asZip(m_zip), utf8.constData(), 0);
    // A name the package lacks fails here and is reported as an invalid file.
    if (!f)
        invalid(m_path);
    // The stated size may lie: read in chunks and stop at the cap.
    QByteArray data;
    char buf[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(f, buf, sizeof buf);
        if (got < 0) {
            zip_fclose(f);
            invalid(m_path);
        }
        if (got == 0)
            break;
        data.append(buf, qsizetype(got));
        m_readTotal += got;
        // The caps are checked after each 64 KiB chunk, so at most one chunk past a cap is held
        // before the throw. A part read twice counts twice toward the total.
        if (data.size() > kMaxPartSize || m_readTotal > kMaxTotalSize) {
            zip_fclose(f);
            tooLarge(m_path);
        }
    }
    zip_fclose(f);
    return data;
}

void ZipPackage::writePatched(const QString& source, const QString& target,
                              const QMap<QString, QByteArray>& replaced, const QStringList& dropped) {
    // Work on a copy beside the target; libzip copies unchanged parts as they are.
    checkWritable(target);
    const QString tmp = target + QStringLiteral(".saving");
    QFile::remove(tmp);
    if (!QFile::copy(source, tmp))
        unwritable(target);
    // The copy is made readable by all and writable by its owner, so it can be rewritten even when
    // the source was read-only.
    QFile(tmp).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(tmp).constData(), 0, &error);
    // Discards the half-made archive and the temporary file, then throws: unwritable for a failure
    // to write, an invalid source otherwise.
    auto fail = [&](bool writeProblem) {
        if (z)
            zip_discard(z);
        QFile::remove(tmp);
        if (writeProblem)
            unwritable(target);
        invalid(source);
    };
    if (!z)
        fail(false);
    for (const QString& name : dropped) {
        const zip_int64_t i = zip_name_locate(z, name.toUtf8().constData(), 0);
        // A dropped name the package lacks is ignored.
        if (i >= 0 && zip_delete(z, zip_uint64_t(i)) != 0)
            fail(false);
    }
    // The buffers must outlive zip_close, which reads them.
    for (auto it = replaced.begin(); it != replaced.end(); ++it) {
        zip_source_t* src = zip_source_buffer(z, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        // The caller frees a buffer source only when zip_file_add refuses it; ZIP_FL_OVERWRITE
        // replaces a part of the same name.
        if (!src || zip_file_add(z, it.key().toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            fail(false);
        }
    }
    if (zip_close(z) != 0)
        fail(true);
    z = nullptr;
    replaceFile(tmp, target);
}

void ZipPackage::checkWritable(const QString& target) {
    const QFileInfo info(target);
    // A target that does not exist yet passes.
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        unwritable(target);
}

void ZipPackage::replaceFile(const QString& tmp, const QString& target) {
    // rename() replaces the target in one step: readers see the old or the new file.
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(tmp);
        unwritable(target);
    }
}

} // namespace orv
