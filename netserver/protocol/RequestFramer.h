#pragma once
#include "netserver/protocol/JointRequest.h"
#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace orv::net {

// The server's side of one connection: collects the bytes as they arrive
// (split or joined in any way) and cuts whole requests out of them.
class RequestFramer {
public:
    // Characters one connection may hold before its request is whole.
    static constexpr int MaxPending = 4096;

    enum class Status {
        Incomplete,   // no whole request yet; feed more
        Ready,        // a request was taken out
        Unrecognised, // not a request of ours (unknown word, no "," after the
                      // longest word, invalid UTF-8, or too long): stop reading
    };

    void feed(const QByteArray& bytes);
    // Takes the next whole request into `out`. After Unrecognised the framer
    // stays in that state.
    Status next(JointRequest& out);
    // Whether the held text starts with a whole request, or with text that can
    // never become one: either way the connection is answered next.
    bool holdsAnswerable() const;
    // Characters held that do not yet make a whole request.
    qsizetype pending() const { return m_text.size(); }

private:
    // Where the first whole request of the held text ends (after its last comma).
    Status scan(qsizetype& end) const;

    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_text;
    bool m_broken = false;
};

} // namespace orv::net
