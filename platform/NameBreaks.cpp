#include "platform/NameBreaks.h"

namespace orv {

namespace {
constexpr QChar kWordJoiner(0x2060);
}

bool holdsSeveralNames(const QString& text) { return text.trimmed().contains(u' '); }

QString namesJoined(const QString& text) {
    QString joined;
    joined.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        joined += text[i];
        if (i + 1 < text.size() && !text[i].isSpace() && !text[i + 1].isSpace())
            joined += kWordJoiner;
    }
    return joined;
}

} // namespace orv
