#include "platform/SqliteStatement.h"
#include <QDateTime>
#include <QUuid>
#include <array>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace orv {

namespace {

// What the driver binds as NULL: no value, or a null text, bytes, date or time.
bool isNullValue(const QVariant& v) {
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return !static_cast<const QDate*>(v.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QUuid: return static_cast<const QUuid*>(v.constData())->isNull();
    default: return false;
    }
}

// As UTF-8, the file's own encoding: nothing left for the database to convert.
int bindText(sqlite3_stmt* stmt, int i, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString zeroEnded(const void* utf16) { return QString::fromUtf16(static_cast<const char16_t*>(utf16)); }

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : m_db(db) {
    const int rc = sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(QChar)), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        m_error = failure("Unable to execute statement", rc);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

QSqlError SqliteStatement::failure(const char* what, int code) const {
    return QSqlError(QString::fromLatin1(what), zeroEnded(sqlite3_errmsg16(m_db)), QSqlError::StatementError,
                     QString::number(code));
}

bool SqliteStatement::bind(const QVariantList& params) {
    if (sqlite3_bind_parameter_count(m_stmt) != params.size()) {
        m_error = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int at = i + 1;
        int rc;
        if (isNullValue(v)) {
            rc = sqlite3_bind_null(m_stmt, at);
        } else {
            switch (v.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray& bytes = *static_cast<const QByteArray*>(v.constData());
                rc = sqlite3_bind_blob(m_stmt, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Int:
            case QMetaType::Bool: rc = sqlite3_bind_int(m_stmt, at, v.toInt()); break;
            case QMetaType::Double: rc = sqlite3_bind_double(m_stmt, at, v.toDouble()); break;
            case QMetaType::UInt:
            case QMetaType::LongLong: rc = sqlite3_bind_int64(m_stmt, at, v.toLongLong()); break;
            case QMetaType::QDateTime: rc = bindText(m_stmt, at, v.toDateTime().toString(Qt::ISODateWithMs)); break;
            case QMetaType::QTime: rc = bindText(m_stmt, at, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))); break;
            case QMetaType::QString: rc = bindText(m_stmt, at, *static_cast<const QString*>(v.constData())); break;
            default: rc = bindText(m_stmt, at, v.toString()); break;
            }
        }
        if (rc != SQLITE_OK) {
            m_error = failure("Unable to bind parameters", rc);
            return false;
        }
    }
    return true;
}

namespace {

// The last few texts of one column. Texts repeat down a column (a class's
// name on every row of its week, a handful of courses): one equal to a recent
// one shares its string instead of decoding and allocating it again, which
// is most of the cost of reading a large table.
class RecentTexts {
public:
    QString text(const char* utf8, int size) {
        for (const Entry& e : m_entries)
            if (e.used && e.bytes.size() == size && std::memcmp(e.bytes.constData(), utf8, size_t(size)) == 0)
                return e.text;
        Entry& e = m_entries[m_next];
        m_next = (m_next + 1) % m_entries.size();
        e.used = true;
        e.bytes = QByteArray(utf8, size);
        e.text = QString::fromUtf8(utf8, size);
        return e.text;
    }

private:
    struct Entry {
        bool used = false;
        QByteArray bytes;
        QString text;
    };
    std::array<Entry, 8> m_entries;
    size_t m_next = 0;
};

} // namespace

bool SqliteStatement::run(const QVariantList& params) {
    m_rows.clear();
    m_changes = 0;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (!bind(params))
        return false;
    int n = -1;
    std::vector<RecentTexts> recent; // one per column
    for (;;) {
        const int rc = sqlite3_step(m_stmt);
        if (n < 0) {
            // Read after the first step: a statement made again for a changed
            // table may have other columns. Names as the driver gives them,
            // double quotes dropped.
            n = sqlite3_column_count(m_stmt);
            m_columns.clear();
            for (int i = 0; i < n; ++i)
                m_columns << zeroEnded(sqlite3_column_name16(m_stmt, i)).remove(QLatin1Char('"'));
        }
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            m_error = failure("Unable to fetch row", sqlite3_reset(m_stmt));
            m_rows.clear();
            return false;
        }
        if (recent.size() != size_t(n))
            recent.resize(size_t(n));
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(m_stmt, i)) {
            case SQLITE_INTEGER: row << QVariant(qlonglong(sqlite3_column_int64(m_stmt, i))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(m_stmt, i)); break;
            case SQLITE_NULL: row << QVariant(QMetaType::fromType<QString>()); break;
            case SQLITE_BLOB:
                row << QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                           sqlite3_column_bytes(m_stmt, i)));
                break;
            default: {
                // The file keeps text as UTF-8: decoded here in one step.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
                row << QVariant(recent[size_t(i)].text(text, sqlite3_column_bytes(m_stmt, i)));
                break;
            }
            }
        }
        m_rows.push_back(std::move(row));
    }
    m_changes = sqlite3_changes(m_db);
    sqlite3_reset(m_stmt);
    return true;
}

} // namespace orv
