#pragma once
#include <QStringList>
#include <QVariant>
#include <vector>

namespace orv {

// A static, client-side record set: every row is read when the query runs.
// Walk it like a cursor (eof, moveNext) or index rows directly.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList fields, std::vector<QVariantList> rows);

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool eof() const { return m_pos >= recordCount(); }
    bool bof() const { return m_pos < 0; }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = recordCount() - 1; }
    void moveNext() { if (m_pos < recordCount()) ++m_pos; }
    void movePrevious() { if (m_pos >= 0) --m_pos; }
    int position() const { return m_pos; }
    void setPosition(int row) { m_pos = row; }

    const QStringList& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when absent; case-insensitive

    // Values of the current row. Throw DbError at eof/bof or for an unknown field.
    QVariant value(const QString& field) const;
    QVariant value(int column) const;
    QString text(const QString& field) const { return value(field).toString(); }
    int number(const QString& field) const { return value(field).toInt(); }
    bool isNull(const QString& field) const { return value(field).isNull(); }

    // Direct access by row index.
    const QVariantList& row(int r) const { return m_rows.at(size_t(r)); }
    QVariant at(int r, const QString& field) const;
    const std::vector<QVariantList>& rows() const { return m_rows; }
    // One column of every row, as text.
    QStringList columnTexts(int column = 0) const;

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    int m_pos = 0;
};

} // namespace orv
