/*
 * Cuts requests out of the server's received text: a request is whole once the word's field count
 * of commas has followed the word. Undecodable bytes or an unknown word set m_broken. After that,
 * feed ignores all input and every call reports Unrecognised.
 */
#include "netserver/protocol/RequestFramer.h"

namespace orv::net {

void RequestFramer::feed(const QByteArray& bytes) {
    if (m_broken)
        return;
    m_text += m_decoder.decode(bytes);
    if (m_decoder.hasError())
        m_broken = true;
}

RequestFramer::Status RequestFramer::scan(qsizetype& end) const {
    if (m_broken)
        return Status::Unrecognised;
    const qsizetype wordEnd = m_text.indexOf(u',');
    if (wordEnd < 0)
        return m_text.size() > longestRequestWord() ? Status::Unrecognised : Status::Incomplete;
    const int count = requestFieldCount(m_text.left(wordEnd));
    if (count < 0)
        return Status::Unrecognised;
    end = wordEnd + 1;
    for (int i = 0; i < count; ++i) {
        const qsizetype comma = m_text.indexOf(u',', end);
        if (comma < 0)
            return m_text.size() > MaxPending ? Status::Unrecognised : Status::Incomplete;
        end = comma + 1;
    }
    return Status::Ready;
}

RequestFramer::Status RequestFramer::next(JointRequest& out) {
    qsizetype end = 0;
    const Status status = scan(end);
    if (status == Status::Unrecognised)
        m_broken = true;
    if (status != Status::Ready)
        return status;
    // end - 1 drops the final comma: "Cnn,甲,," splits into Cnn, 甲 and an empty field.
    QStringList fields = m_text.left(end - 1).split(u',');
    const QString word = fields.takeFirst();
    m_text.remove(0, end);
    out = {word, fields};
    return Status::Ready;
}

bool RequestFramer::holdsAnswerable() const {
    qsizetype end = 0;
    // True both for a whole request and for text already known to be unanswerable.
    return scan(end) != Status::Incomplete;
}

} // namespace orv::net
