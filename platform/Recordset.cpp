/*
 * Looks up fields by name, ignoring case, and reads values either at the cursor or by row index,
 * throwing DbError for a field the set lacks.
 */
#include "platform/Recordset.h"
#include "platform/DbError.h"

namespace orv {

Recordset::Recordset(QStringList fields, std::vector<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows)) {}

int Recordset::fieldIndex(const QString& name) const {
    // A linear scan: when two fields differ only in case, the first one wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::value(const QString& field) const {
    const int c = fieldIndex(field);
    if (c < 0)
        throw DbError(QStringLiteral("记录集中没有字段 %1").arg(field));
    return value(c);
}

QVariant Recordset::value(int column) const {
    // The cursor starts at row 0, so on an empty set this throws until rows exist.
    if (eof() || bof())
        throw DbError(QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除。"));
    return m_rows[size_t(m_pos)].value(column);
}

QVariant Recordset::at(int r, const QString& field) const {
    const int c = fieldIndex(field);
    if (c < 0)
        throw DbError(QStringLiteral("记录集中没有字段 %1").arg(field));
    // An out-of-range r throws std::out_of_range from at(), not DbError.
    return m_rows.at(size_t(r)).value(c);
}

QStringList Recordset::columnTexts(int column) const {
    QStringList out;
    out.reserve(recordCount());
    for (const QVariantList& row : m_rows)
        out << row.value(column).toString();
    return out;
}

} // namespace orv
