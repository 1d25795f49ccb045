#include "platform/text/NorwegianText.h"

#include <array>

namespace NorwegianText {

namespace {

constexpr int kLatinTableSize = 0x250;
constexpr int kPunctuationBase = 0;
constexpr int kDigitBase = 1000;
constexpr int kLetterBase = 2000;
constexpr int kOtherBase = 10000;

int letterWeight(char32_t base) {
    return kLetterBase + int(base - U'a');
}

// The letter a Latin character sorts as, lower case; 0 when it is not a letter.
char32_t baseLetter(char32_t cp) {
    switch (cp) {
    case U'æ':
    case U'Æ':
    case U'ä':
    case U'Ä':
    case U'ę':
    case U'Ę':
        return U'z' + 1;
    case U'ø':
    case U'Ø':
    case U'ö':
    case U'Ö':
    case U'ő':
    case U'Ő':
    case U'œ':
    case U'Œ':
        return U'z' + 2;
    case U'å':
    case U'Å':
        return U'z' + 3;
    case U'ü':
    case U'Ü':
    case U'ű':
    case U'Ű':
        return U'y';
    case U'ß':
        return U's';
    case U'đ':
    case U'Đ':
    case U'ð':
    case U'Ð':
        return U'd';
    case U'þ':
    case U'Þ':
        return U't';
    case U'ł':
    case U'Ł':
        return U'l';
    default:
        break;
    }
    const QChar ch{char16_t(cp)};
    if (!ch.isLetter())
        return 0;
    QChar first = ch;
    const QString decomposed = ch.decomposition();
    if (!decomposed.isEmpty())
        first = decomposed.front();
    const char16_t lower = first.toLower().unicode();
    return (lower >= u'a' && lower <= u'z') ? char32_t(lower) : 0;
}

std::array<int, kLatinTableSize> buildLatinTable() {
    std::array<int, kLatinTableSize> table{};
    for (int cp = 0; cp < kLatinTableSize; ++cp) {
        if (cp >= '0' && cp <= '9')
            table[cp] = kDigitBase + (cp - '0');
        else if (const char32_t base = baseLetter(char32_t(cp)))
            table[cp] = letterWeight(base);
        else if (QChar(char16_t(cp)).isLetter())
            table[cp] = kOtherBase + QChar(char16_t(cp)).toLower().unicode();
        else
            table[cp] = kPunctuationBase + cp;
    }
    return table;
}

int primaryWeight(char32_t cp) {
    static const std::array<int, kLatinTableSize> latin = buildLatinTable();
    if (cp < char32_t(kLatinTableSize))
        return latin[cp];
    return kOtherBase + int(QChar::toLower(cp));
}

// Walks a string by code points.
class CodePoints {
public:
    explicit CodePoints(QStringView s) : m_s(s) {}
    bool atEnd() const { return m_pos >= m_s.size(); }
    char32_t next() {
        const QChar c = m_s[m_pos++];
        if (c.isHighSurrogate() && m_pos < m_s.size() && m_s[m_pos].isLowSurrogate())
            return QChar::surrogateToUcs4(c, m_s[m_pos++]);
        return c.unicode();
    }

private:
    QStringView m_s;
    qsizetype m_pos = 0;
};

// Walks UTF-8 bytes by code points without decoding them into a string first; a byte that
// does not start a valid sequence counts as U+FFFD, as in QString::fromUtf8.
class Utf8CodePoints {
public:
    Utf8CodePoints(const char* s, qsizetype n)
        : m_s(reinterpret_cast<const unsigned char*>(s)), m_n(n) {}
    bool atEnd() const { return m_pos >= m_n; }
    char32_t next() {
        const unsigned char lead = m_s[m_pos++];
        if (lead < 0x80)
            return lead;
        int extra = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, least = 0x10000;
        } else {
            return kReplacement;
        }
        if (m_pos + extra > m_n)
            return kReplacement;
        for (int i = 0; i < extra; ++i) {
            const unsigned char c = m_s[m_pos + i];
            if ((c & 0xC0) != 0x80)
                return kReplacement;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return kReplacement;
        m_pos += extra;
        return cp;
    }

private:
    static constexpr char32_t kReplacement = 0xFFFD;
    const unsigned char* m_s;
    qsizetype m_n;
    qsizetype m_pos = 0;
};

template <typename Walker> int comparePrimary(Walker ia, Walker ib) {
    while (!ia.atEnd() && !ib.atEnd()) {
        const int wa = primaryWeight(ia.next());
        const int wb = primaryWeight(ib.next());
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (ia.atEnd() && ib.atEnd())
        return 0;
    return ia.atEnd() ? -1 : 1;
}

template <typename Walker> int compareLowered(Walker ia, Walker ib) {
    while (!ia.atEnd() && !ib.atEnd()) {
        const char32_t ca = QChar::toLower(ia.next());
        const char32_t cb = QChar::toLower(ib.next());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (ia.atEnd() && ib.atEnd())
        return 0;
    return ia.atEnd() ? -1 : 1;
}

template <typename Walker> int compareWith(const Walker& a, const Walker& b) {
    if (const int c = comparePrimary(a, b))
        return c;
    return compareLowered(a, b);
}

} // namespace

int compare(QStringView a, QStringView b) {
    return compareWith(CodePoints(a), CodePoints(b));
}

int compareUtf8(const char* a, qsizetype na, const char* b, qsizetype nb) {
    return compareWith(Utf8CodePoints(a, na), Utf8CodePoints(b, nb));
}

bool like(QStringView pattern, QStringView text, QChar escape) {
    const QString p = pattern.toString().toLower();
    const QString t = text.toString().toLower();
    qsizetype pi = 0, ti = 0;
    qsizetype starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            const QChar pc = p[pi];
            if (!escape.isNull() && pc == escape && pi + 1 < p.size()) {
                if (p[pi + 1] == t[ti]) {
                    pi += 2;
                    ++ti;
                    continue;
                }
            } else if (pc == u'%') {
                starP = pi++;
                starT = ti;
                continue;
            } else if (pc == u'_' || pc == t[ti]) {
                ++pi;
                ++ti;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP + 1;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == u'%')
        ++pi;
    return pi == p.size();
}

QString escapeLike(const QString& text, QChar escape) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'%' || c == u'_' || c == escape)
            out += escape;
        out += c;
    }
    return out;
}

} // namespace NorwegianText
