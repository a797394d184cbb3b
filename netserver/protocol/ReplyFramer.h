#pragma once
#include "netserver/protocol/JointReply.h"
#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace orv::net {

// The client's side of the connection: collects the bytes as they arrive and
// cuts replies by their announced length, waiting for the rest of a payload.
class ReplyFramer {
public:
    // Longest payload a reply may announce, in characters: a school's longest
    // list or timetable is a small part of it, and what a reader holds while
    // a reply comes in stays within it.
    static constexpr qsizetype MaxPayload = 1024 * 1024;

    enum class Status {
        Incomplete, // no whole reply yet; feed more
        Ready,      // a reply was taken out
        Malformed,  // the text does not start with "word,length,"; what was
                    // held is dropped, reading starts afresh with the next bytes
    };

    void feed(const QByteArray& bytes);
    Status next(JointReply& out);
    qsizetype pending() const { return m_text.size() - m_start; }

private:
    Status drop();

    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_text;
    qsizetype m_start = 0; // where the text not yet taken starts
};

} // namespace orv::net
