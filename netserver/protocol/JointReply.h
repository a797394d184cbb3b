#pragma once
#include <QString>

namespace orv::net {

// A reply: the request's word (or `Err`) and its payload. On the wire it is
// the word, ",", the payload's length in characters as QString counts them
// (UTF-16 units), ",", the payload.
struct JointReply {
    QString word;
    QString payload;
    bool operator==(const JointReply&) const = default;
};

QString formatReply(const JointReply& reply);
inline QString formatReply(const QString& word, const QString& payload) { return formatReply({word, payload}); }

} // namespace orv::net
