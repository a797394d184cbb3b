/*
 * Writes a reply as its word, its payload's length in UTF-16 units and the payload, parted by
 * commas: word bjm with payload "甲,乙," gives "bjm,4,甲,乙,".
 */
#include "netserver/protocol/JointReply.h"

namespace orv::net {

QString formatReply(const JointReply& reply) {
    return reply.word + u',' + QString::number(reply.payload.size()) + u',' + reply.payload;
}

} // namespace orv::net
