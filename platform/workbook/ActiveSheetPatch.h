#pragma once
#include <QByteArray>

namespace orv::ActiveSheetPatch {

// Which sheet shows when a workbook file opens: the workbook part names it
// by position, and each sheet's view says whether its tab is selected. Both
// must agree, or spreadsheet programs open on one sheet with another's tab lit.

// The workbook part with the sheet at `position` shown on opening.
QByteArray workbookPart(const QByteArray& part, int position);
// A sheet part whose views are selected or not.
QByteArray sheetPart(const QByteArray& part, bool selected);
// Whether a sheet part's first view is selected.
bool isSelected(const QByteArray& part);

} // namespace orv::ActiveSheetPatch
