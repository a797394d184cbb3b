/*
 * Turns a cell's value into text or a QVariant by its kind, and sets or clears it. setValue always
 * starts from clearValue, so a new value never keeps an old formula.
 */
#include "platform/workbook/Cell.h"

namespace orv {

QString Cell::text() const {
    switch (kind) {
    case Kind::Empty: return QString();
    case Kind::Text:
    case Kind::Error: return string;
    case Kind::Boolean: return boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // Numbers leave the switch for the formatting below.
    case Kind::Number: break;
    }
    // Fifteen significant digits, as a spreadsheet shows a number in General format.
    return QString::number(number, 'g', 15);
}

QVariant Cell::value() const {
    switch (kind) {
    case Kind::Empty: return QVariant();
    case Kind::Text:
    case Kind::Error: return string;
    case Kind::Number: return number;
    case Kind::Boolean: return boolean;
    }
    // Reached only if kind holds a value that no case names.
    return QVariant();
}

void Cell::clearValue() {
    kind = Kind::Empty;
    string.clear();
    number = 0;
    boolean = false;
    formula.clear();
    formulaType.clear();
    formulaRef.clear();
    formulaShared.clear();
    resultMissing = false;
    // Keeps style and sourceStyle; sourceString is reset so the cell no longer points at its
    // shared string.
    sourceString = -1;
}

void Cell::setValue(const QVariant& v) {
    clearValue();
    switch (v.typeId()) {
    case QMetaType::UnknownType: return;
    case QMetaType::Bool:
        kind = Kind::Boolean;
        boolean = v.toBool();
        return;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        string = v.toString();
        // An empty string leaves the cell Empty, not Text holding "".
        kind = string.isEmpty() ? Kind::Empty : Kind::Text;
        return;
    default:
        // Other types, such as an int 5, become a Number when they convert to double. Anything
        // that fails to convert falls back to its text.
        if (v.canConvert<double>()) {
            bool ok = false;
            number = v.toDouble(&ok);
            if (ok) {
                kind = Kind::Number;
                return;
            }
        }
        string = v.toString();
        kind = string.isEmpty() ? Kind::Empty : Kind::Text;
    }
}

} // namespace orv
