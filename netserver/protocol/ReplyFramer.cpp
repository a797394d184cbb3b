/*
 * Turns received bytes into replies. feed() decodes UTF-8 into m_text and keeps a character that
 * is split across chunks. next() cuts one "word,length,payload" reply from m_start onward, or
 * reports that more is needed, or drops all held text when it cannot be a reply.
 */
#include "netserver/protocol/ReplyFramer.h"
#include "netserver/protocol/JointRequest.h"

namespace orv::net {

namespace {
bool isWord(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!(c.isLetter() && c.unicode() < 128))
            return false;
    return true;
}
// Decimal digits without sign or leading zeros ("0" itself is fine).
bool isLength(QStringView text) {
    if (text.isEmpty() || (text.size() > 1 && text.front() == u'0'))
        return false;
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() >= 128)
            return false;
    return true;
}
constexpr int MaxLengthDigits = 8;
} // namespace

void ReplyFramer::feed(const QByteArray& bytes) {
    // Replies already taken are dropped now, not one by one: a flood of small replies stays linear.
    m_text.remove(0, m_start);
    m_start = 0;
    m_text += m_decoder.decode(bytes);
    // Invalid UTF-8 becomes one replacement character, which no word accepts, so a broken header
    // is refused as malformed.
    if (m_decoder.hasError()) {
        // Start afresh: a decoder in error stays in error.
        m_decoder = QStringDecoder(QStringDecoder::Utf8);
        m_text += QChar::ReplacementCharacter;
    }
}

ReplyFramer::Status ReplyFramer::drop() {
    m_text.clear();
    m_start = 0;
    return Status::Malformed;
}

ReplyFramer::Status ReplyFramer::next(JointReply& out) {
    const QStringView text = QStringView(m_text).mid(m_start);
    const qsizetype wordEnd = text.indexOf(u',');
    if (wordEnd < 0) {
        // Before the first comma arrives, text longer than any request word, or text holding a
        // non-letter, is refused without waiting for more.
        if (text.size() > longestRequestWord() || !(text.isEmpty() || isWord(text)))
            return drop();
        return Status::Incomplete;
    }
    const QStringView word = text.left(wordEnd);
    if (!isWord(word) || word.size() > longestRequestWord())
        return drop();
    const qsizetype lengthEnd = text.indexOf(u',', wordEnd + 1);
    const QStringView digits = lengthEnd < 0 ? text.mid(wordEnd + 1) : text.mid(wordEnd + 1, lengthEnd - wordEnd - 1);
    // Digits are checked as they arrive and at most 8 are allowed, so toLongLong below cannot
    // overflow.
    if (digits.size() > MaxLengthDigits || (!digits.isEmpty() && !isLength(digits)))
        return drop();
    if (lengthEnd < 0)
        return Status::Incomplete;
    if (digits.isEmpty())
        return drop();
    const qsizetype length = digits.toLongLong();
    if (length > MaxPayload)
        return drop();
    // The length counts UTF-16 units, as mid() does: "bjm,4,甲,乙," waits for all four payload
    // characters and then advances m_start by 10.
    if (text.size() - (lengthEnd + 1) < length)
        return Status::Incomplete;
    out = {word.toString(), text.mid(lengthEnd + 1, length).toString()};
    m_start += lengthEnd + 1 + length;
    return Status::Ready;
}

} // namespace orv::net
