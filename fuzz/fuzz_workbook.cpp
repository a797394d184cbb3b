// Fuzz target of the workbook reader. An input is the workbook's XML parts,
// separated by NUL bytes, in this order: sheet, shared strings, styles, book,
// book relations; a part left out (or empty) is a minimal sound one, so even
// an empty input is a workbook. The parts are zipped into a file and read:
// a WorkbookError is a good end, a crash, sanitizer report or hang is a fault.
// The seeds in fuzz/seeds/workbook: a few sound cells, and one long shared
// string shown in 1,000 cells (50 KB that read as 32 million characters),
// which must be refused as too large at once.
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <zip.h>

using namespace orv;

namespace {

const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

const QList<QPair<QByteArray, QByteArray>> kParts{
    {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain + "\"><sheetData/></worksheet>"},
    {"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\"/>"},
    {"xl/styles.xml", "<styleSheet xmlns=\"" + kMain + "\"/>"},
    {"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                            "\"><sheets><sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
    {"xl/_rels/workbook.xml.rels",
     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
     "<Relationship Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
     "<Relationship Id=\"rId2\" Type=\"" + kRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
     "<Relationship Id=\"rId3\" Type=\"" + kRel + "/styles\" Target=\"styles.xml\"/></Relationships>"},
};

bool writePackage(const QString& path, const QList<QByteArray>& given) {
    int error = 0;
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    QList<QPair<QByteArray, QByteArray>> parts{
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"}};
    for (int i = 0; i < kParts.size(); ++i)
        parts.append({kParts[i].first, given.value(i).isEmpty() ? kParts[i].second : given[i]});
    for (const auto& [name, data] : parts) {
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        if (!src || zip_file_add(z, name.constData(), src, 0) < 0) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.xlsx"));
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!writePackage(path, input.split('\0')))
        return 0;
    try {
        const Workbook book = Workbook::load(path);
        for (int i = 0; i < book.sheetCount(); ++i) {
            const Worksheet& s = book.sheetAt(i);
            s.usedRange();
            s.forEachCell([](int, int, const Cell& c) { c.text(); });
        }
    } catch (const WorkbookError&) {
    }
    return 0;
}
