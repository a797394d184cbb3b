#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <optional>

namespace orv {

// The objects of a PDF file as its cross-reference tables place them, newest
// update first, and an update that replaces some of them. Reads the classic
// tables PDF writers such as Qt's produce; a file with cross-reference streams
// is not read.
class PdfObjects {
public:
    static std::optional<PdfObjects> read(const QByteArray& file);

    // The numbers of the objects in use.
    QList<int> numbers() const;
    // An object's dictionary ("<< … >>"), or its whole value when it is no dictionary.
    QByteArray dictionary(int number) const;
    // An object's stream, decoded (FlateDecode or none); empty when it has none.
    QByteArray stream(int number) const;

    // The number of the object `key` refers to in a dictionary ("/Key 12 0 R"), or 0.
    static int reference(const QByteArray& dictionary, const char* key);
    // The name `key` holds in a dictionary ("/Key /Name" gives "Name").
    static QByteArray name(const QByteArray& dictionary, const char* key);
    // A stream object's value holding `data` as it stands.
    static QByteArray streamObject(const QByteArray& data);

    // The bytes to append to the file so that each of `objects` (number to
    // value) takes the place of the object of that number: an incremental
    // update, which leaves every byte already written as it is.
    QByteArray update(const QHash<int, QByteArray>& objects) const;

private:
    struct Value {
        QByteArray dictionary;
        qsizetype streamAt = -1; // where the stream's bytes begin
    };
    explicit PdfObjects(const QByteArray& file) : m_file(file) {}
    // Reads one cross-reference section and its trailer; gives the older section's place (0: none).
    std::optional<qsizetype> readSection(qsizetype at);
    std::optional<Value> value(int number) const;

    QByteArray m_file;
    QHash<int, qsizetype> m_offsets; // -1 for an object freed
    QByteArray m_trailer; // the newest trailer's dictionary
    qsizetype m_lastTable = 0;
};

} // namespace orv
