/*
 * Builds and reads zip packages for tests with libzip: writeZip stores named byte parts,
 * writeLongStringBook uses it to lay out a minimal spreadsheet package, and zipPart reads one part
 * back by name.
 */
#include "tests/support/ZipFixture.h"
#include <QFile>
#include <zip.h>

namespace orv::test {

bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts) {
    int error = 0;
    // ZIP_TRUNCATE empties a file that already exists, so the package holds exactly the given
    // parts.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    for (const auto& [name, data] : parts) {
        // A freep of 0 leaves the bytes owned by `parts`; libzip reads sources when the archive is
        // closed, so the caller's list must live until zip_close, which it does for the length of
        // this call.
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        if (!src || zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            // Discarding abandons the archive without writing anything from this call.
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

bool writeLongStringBook(const QString& path, const QString& sheet, int rows, int columns, int length) {
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray rels = "http://schemas.openxmlformats.org/package/2006/relationships";
    // Every cell points at shared string 0; with rows 2 and columns 3 that gives six cells, each
    // showing the one string of `length` x characters.
    const QByteArray row = "<row>" + QByteArray("<c t=\"s\"><v>0</v></c>").repeated(columns) + "</row>";
    return writeZip(
        path,
        {{"_rels/.rels", "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                             "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheets><sheet name=\"" +
                                 sheet.toUtf8() + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
              "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel +
              "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
         {"xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\"><si><t>" + QByteArray(length, 'x') + "</t></si></sst>"},
         {"xl/worksheets/sheet1.xml",
          "<worksheet xmlns=\"" + main + "\"><sheetData>" + row.repeated(rows) + "</sheetData></worksheet>"}});
}

QByteArray zipPart(const QString& path, const QString& part) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, part.toUtf8().constData(), 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, part.toUtf8().constData(), 0);
        if (f) {
            // Sized to the uncompressed size from zip_stat; a short read clears it, so a failed
            // read, an absent part and an empty part all return empty.
            out.resize(qsizetype(st.size));
            if (zip_fread(f, out.data(), st.size) != zip_int64_t(st.size))
                out.clear();
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return out;
}

} // namespace orv::test
