/*
 * Saves a workbook by patching the package it was read from: each part that must change is rebuilt
 * into `replaced`, parts to remove are gathered in `dropped`, and ZipPackage::writePatched writes
 * the target from the source file with those changes. The active-sheet selection is applied first,
 * to the workbook part and to worksheet parts whose selected state differs. Every sheet with
 * changed cells, columns or page set-up is then patched through SheetPatch, starting from text the
 * selection step already put in `replaced`. When any sheet was patched, the styles part is
 * rewritten if the shared StyleTable grew, and a calculation chain is dropped together with its
 * relationship and content-type override.
 */
#include "platform/workbook/WorkbookSaver.h"
#include "platform/workbook/ActiveSheetPatch.h"
#include "platform/workbook/SheetPatch.h"
#include "platform/workbook/WorkbookError.h"
#include "platform/workbook/XmlCopy.h"
#include "platform/workbook/XmlParts.h"
#include "platform/workbook/ZipPackage.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orv {

namespace {

// A copy of a bookkeeping part without the elements `drop` picks.
template <typename Drop> QByteArray without(const QByteArray& part, Drop drop) {
    // The callback decides per element: a picked element is skipped with everything inside it, and
    // any other element is copied with its attributes.
    return XmlCopy::rewritten(part, [&](QXmlStreamReader& x, QXmlStreamWriter& w) {
        if (drop(x.name(), x.attributes()))
            x.skipCurrentElement();
        else
            XmlCopy::startElement(x, w, x.attributes());
    });
}

} // namespace

void WorkbookSaver::save(const Workbook& book, const QString& target) {
    const Workbook::Source& source = book.source();
    QMap<QString, QByteArray> replaced;
    QStringList dropped;
    try {
        ZipPackage zip(source.path);
        StyleTable styles(source);
        // The package's root relationships name the workbook part, and its own relationships file
        // sits in a `_rels` folder beside it; e.g. "xl/workbook.xml" gives
        // "xl/_rels/workbook.xml.rels".
        const QString bookPart = XmlParts::officeDocument(zip.read(QStringLiteral("_rels/.rels")));
        const QString folder = XmlParts::folderOf(bookPart);
        const QString relsPart = folder + QStringLiteral("_rels/") + XmlParts::fileOf(bookPart) +
                                 QStringLiteral(".rels");
        const QByteArray rels = zip.read(relsPart);
        // The selection is set on the parts as read, before their cells are
        // written: a filled sheet is not read and written a second time.
        if (book.activeSheetChanged()) {
            const QByteArray bookXml = zip.read(bookPart);
            const XmlParts::BookSheets sheets = XmlParts::bookSheets(bookXml);
            // The active sheet's place in the workbook's sheet order, which the workbook part and
            // each sheet's selected state are patched against.
            const int position = int(sheets.names.indexOf(book.activeSheet()));
            replaced.insert(bookPart, ActiveSheetPatch::workbookPart(bookXml, position));
            // Only sheets whose selection changes are rewritten; the others stay byte for byte.
            for (const XmlParts::Relation& r : XmlParts::relations(rels, folder)) {
                if (!r.type.endsWith(u"/worksheet") || !zip.hasPart(r.target))
                    continue;
                // A part already in `replaced` is patched from its new text, so earlier changes to
                // it are kept.
                const QByteArray part = replaced.value(r.target, zip.read(r.target));
                // A sheet counts as selected when its relationship id stands at the active sheet's
                // place in the workbook's list of sheets.
                const bool selected = sheets.relationIds.indexOf(r.id) == position;
                if (ActiveSheetPatch::isSelected(part) != selected)
                    replaced.insert(r.target, ActiveSheetPatch::sheetPart(part, selected));
            }
        }
        bool anyChanged = false;
        for (int i = 0; i < book.sheetCount(); ++i) {
            const Worksheet& sheet = book.sheetAt(i);
            // A sheet with none of these changes keeps its part exactly as read.
            if (!sheet.cellsChanged() && !sheet.columnsChanged() && !sheet.pageChanged())
                continue;
            anyChanged = true;
            // Sheet parts are looked up by sheet position, so the model's sheets must be in the
            // order in which they were read.
            const QString part = source.sheetParts.at(i);
            // Starting from a selection-patched text when one exists puts both changes into the
            // same part.
            replaced.insert(part, SheetPatch(sheet, styles).patched(replaced.value(part, zip.read(part))));
        }
        // Styles and the calculation chain are only touched when a sheet was patched; a change of
        // selection alone leaves them as they are.
        if (anyChanged) {
            for (const XmlParts::Relation& r : XmlParts::relations(rels, folder)) {
                // The style table grows when patched sheets need formats the styles part lacks,
                // and only then is that part rewritten.
                if (r.type.endsWith(u"/styles") && styles.grew())
                    replaced.insert(r.target, styles.patched(zip.read(r.target)));
                if (r.type.endsWith(u"/calcChain")) {
                    // Cells changed: the stored calculation order no longer holds.
                    dropped << r.target;
                    // The workbook's relationships lose the entry for the chain, and the content
                    // types lose the override whose PartName is the chain's path with a leading
                    // slash.
                    replaced.insert(relsPart, without(rels, [&](QStringView name, const QXmlStreamAttributes& a) {
                                        return name == u"Relationship" && a.value(QLatin1String("Id")) == r.id;
                                    }));
                    const QString types = QStringLiteral("[Content_Types].xml");
                    replaced.insert(types, without(zip.read(types), [&](QStringView name, const QXmlStreamAttributes& a) {
                                        return name == u"Override" && a.value(QLatin1String("PartName")) == u'/' + r.target;
                                    }));
                }
            }
        }
    } catch (const XmlParts::Malformed&) {
        // Only malformed XML in the source is turned into an error naming the source file; other
        // exceptions pass through unchanged.
        throw WorkbookError::file(WorkbookError::invalidFileText(source.path));
    }
    // Writing happens outside the try, so a failure to write is never reported as a malformed
    // source.
    ZipPackage::writePatched(source.path, target, replaced, dropped);
}

} // namespace orv
