#include "netserver/protocol/RequestFramer.h"

namespace orv::net {

void RequestFramer::feed(const QByteArray& bytes) {
    if (m_broken)
        return;
    m_text += m_decoder.decode(bytes);
    if (m_decoder.hasError())
        m_broken = true;
}

RequestFramer::Status RequestFramer::next(JointRequest& out) {
    if (m_broken)
        return Status::Unrecognised;
    const qsizetype wordEnd = m_text.indexOf(u',');
    if (wordEnd < 0) {
        if (m_text.size() > longestRequestWord())
            m_broken = true;
        return m_broken ? Status::Unrecognised : Status::Incomplete;
    }
    const QString word = m_text.left(wordEnd);
    const int count = requestFieldCount(word);
    if (count < 0) {
        m_broken = true;
        return Status::Unrecognised;
    }
    QStringList fields;
    qsizetype start = wordEnd + 1;
    while (fields.size() < count) {
        const qsizetype end = m_text.indexOf(u',', start);
        if (end < 0) {
            if (m_text.size() > MaxPending)
                m_broken = true;
            return m_broken ? Status::Unrecognised : Status::Incomplete;
        }
        fields << m_text.mid(start, end - start);
        start = end + 1;
    }
    m_text.remove(0, start);
    out = {word, fields};
    return Status::Ready;
}

} // namespace orv::net
