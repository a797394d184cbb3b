#pragma once
#include "platform/workbook/CellStyle.h"
#include <QString>
#include <QVariant>

namespace orv {

// One cell: its value, an optional formula (kept with its cached value) and its style.
struct Cell {
    enum class Kind { Empty, Text, Number, Boolean, Error };
    Kind kind = Kind::Empty;
    QString string;       // Text and Error
    double number = 0;    // Number
    bool boolean = false; // Boolean
    QString formula;      // without "="; "" = none. The value is then the cached result.
    CellStyle style;

    // Kept from the file so an unchanged cell is written back as it was read:
    // the style entry it used, its shared string (with any rich-text runs) and
    // the attributes of a shared or array formula.
    int sourceStyle = -1;
    int sourceString = -1;
    QString formulaType, formulaRef, formulaShared;
    // A formula saved without its result (by a script, or a program that does
    // not calculate): the cell reads as empty although its value is unknown.
    bool resultMissing = false;

    bool isEmpty() const { return kind == Kind::Empty; }
    // The value as text, as the imports compare it: 5 → "5", 2.5 → "2.5",
    // TRUE → "TRUE", empty → "".
    QString text() const;
    // QString, double or bool; an invalid QVariant when empty.
    QVariant value() const;
    // A QString sets text ("" empties the cell), a number sets a number, a
    // bool a boolean, an invalid QVariant empties; the formula goes.
    void setValue(const QVariant& v);
    // Empties the value and the formula, keeping the style.
    void clearValue();
};

} // namespace orv
