/*
 * Texts are compared by way of LF-only copies.
 */
#include "platform/text/LineBreaks.h"

namespace LineBreaks {

QString normalised(QString text) {
    if (!text.contains(u'\r'))
        return text;
    // Pairs go first, or "\r\n" would become two breaks.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

bool same(const QString& a, const QString& b) {
    return normalised(a) == normalised(b);
}

} // namespace LineBreaks
