#include "platform/text/NorwegianText.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

namespace NorwegianText {

namespace {

// ICU's Greenlandic tailoring is the Norwegian one (æ, ø, å after z; đ with d; þ as "th"; ü
// with y) without the Norwegian reading of "aa" as "å", which here is the school's choice. It is
// also the locale of PostgreSQL's collation "norsk", so both engines order alike.
constexpr const char* kLocale = "kl";

// The one rule of that tailoring that is Greenlandic and no Norwegian: a capital K followed by an
// apostrophe (the old spelling of ĸ) sorts after Q. It is written for the capital only, so
// PostgreSQL, which folds case before it compares, never meets it; here the text is compared
// before folding, so the rule is dropped to give the order PostgreSQL gives ("K'Naan" among K).
constexpr char16_t kGreenlandicKRule[] = u"<<<K''";

QString tailoring() {
    UErrorCode e = U_ZERO_ERROR;
    UCollator* base = ucol_open(kLocale, &e);
    if (U_FAILURE(e))
        qFatal("ICU: no collation for %s (%s)", kLocale, u_errorName(e));
    int32_t n = 0;
    const UChar* rules = ucol_getRules(base, &n);
    QString out = QString::fromUtf16(reinterpret_cast<const char16_t*>(rules), n);
    ucol_close(base);
    return out.remove(QString::fromUtf16(kGreenlandicKRule));
}

// One collator per thread and strength, opened at its first use: the full one (case and the
// other tertiary differences count) and one that stops at accents (case counts not at all).
UCollator* openCollator(UColAttributeValue strength) {
    static const QString rules = tailoring();
    UErrorCode e = U_ZERO_ERROR;
    UParseError where;
    UCollator* c = ucol_openRules(reinterpret_cast<const UChar*>(rules.utf16()),
                                  int32_t(rules.size()), UCOL_ON, strength, &where, &e);
    if (U_FAILURE(e))
        qFatal("ICU: the Norwegian order can't be built (%s)", u_errorName(e));
    return c;
}

struct Collators {
    UCollator* full = openCollator(UCOL_TERTIARY);
    UCollator* accents = openCollator(UCOL_SECONDARY);
    ~Collators() {
        ucol_close(full);
        ucol_close(accents);
    }
};

const Collators& collators() {
    thread_local Collators c;
    return c;
}

UCollator* collator() {
    return collators().full;
}

// UTF-16 text on the stack when short, as names are.
class Buffer {
public:
    UChar* data() { return m_heap.empty() ? m_stack : m_heap.data(); }
    const UChar* data() const { return m_heap.empty() ? m_stack : m_heap.data(); }
    int32_t capacity() const { return m_heap.empty() ? kStack : int32_t(m_heap.size()); }
    void reserve(int32_t n) {
        if (n > capacity())
            m_heap.resize(size_t(n));
    }
    int32_t size = 0;

private:
    static constexpr int32_t kStack = 128;
    UChar m_stack[kStack];
    std::vector<UChar> m_heap;
};

// Fills `out` by `fill(dest, capacity, &error)`, growing it once when it is too small.
template <typename Fill> void fillBuffer(Buffer& out, Fill fill) {
    UErrorCode e = U_ZERO_ERROR;
    int32_t n = fill(out.data(), out.capacity(), &e);
    if (e == U_BUFFER_OVERFLOW_ERROR) {
        out.reserve(n);
        e = U_ZERO_ERROR;
        n = fill(out.data(), out.capacity(), &e);
    }
    out.size = U_SUCCESS(e) ? n : 0;
}

// The lower-case form: both engines fold case before they compare.
void lowered(const UChar* s, int32_t n, Buffer& out) {
    fillBuffer(out, [&](UChar* d, int32_t cap, UErrorCode* e) {
        return u_strToLower(d, cap, s, n, "", e);
    });
}

const UChar* utf16(QStringView s) {
    return reinterpret_cast<const UChar*>(s.utf16());
}

// UTF-8 bytes as UTF-16; a byte that does not start a valid sequence counts as U+FFFD.
void fromUtf8(const char* s, qsizetype n, Buffer& out) {
    fillBuffer(out, [&](UChar* d, int32_t cap, UErrorCode* e) {
        int32_t len = 0;
        u_strFromUTF8WithSub(d, cap, &len, s, int32_t(n), 0xFFFD, nullptr, e);
        return len;
    });
}

// The collation's order of the lower-case forms; equal ones by code point, as PostgreSQL
// breaks the ties of a deterministic collation by their bytes.
int compareLowered(const Buffer& a, const Buffer& b) {
    const UCollationResult r = ucol_strcoll(collator(), a.data(), a.size, b.data(), b.size);
    if (r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    const int32_t c = u_strCompare(a.data(), a.size, b.data(), b.size, true);
    return (c > 0) - (c < 0);
}

// Printable ASCII orders by one weight a character: in this tailoring none of these characters
// expands or contracts, so two texts of them compare as their characters' primary weights do, a
// text before every longer one it begins. The weights are the ranks the collator itself gives
// the characters (a letter and its capital share one); 0 marks a byte outside the fast path.
using AsciiWeights = std::array<quint8, 128>;

AsciiWeights makeAsciiWeights() {
    UCollator* c = collators().accents;
    const auto order = [c](const char16_t& a, const char16_t& b) {
        return ucol_strcoll(c, reinterpret_cast<const UChar*>(&a), 1,
                            reinterpret_cast<const UChar*>(&b), 1);
    };
    std::vector<char16_t> chars;
    for (char16_t ch = 0x20; ch < 0x7F; ++ch)
        chars.push_back(ch);
    std::stable_sort(chars.begin(), chars.end(), [&](const char16_t& a, const char16_t& b) {
        return order(a, b) == UCOL_LESS;
    });
    AsciiWeights w{};
    quint8 rank = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i == 0 || order(chars[i - 1], chars[i]) != UCOL_EQUAL)
            ++rank;
        w[chars[i]] = rank;
    }
    return w;
}

const AsciiWeights& asciiWeights() {
    static const AsciiWeights w = makeAsciiWeights();
    return w;
}

bool printableAscii(const char* s, qsizetype n, const AsciiWeights& w) {
    for (qsizetype i = 0; i < n; ++i)
        if (uchar(s[i]) >= 0x80 || w[uchar(s[i])] == 0)
            return false;
    return true;
}

constexpr int kAsciiCantTell = 2;

// The order of two printable ASCII texts, or kAsciiCantTell for any other text (and for two
// different characters of one weight that are no letter and its capital, should there be any).
int compareAscii(const char* a, qsizetype na, const char* b, qsizetype nb) {
    const AsciiWeights& w = asciiWeights();
    if (!printableAscii(a, na, w) || !printableAscii(b, nb, w))
        return kAsciiCantTell;
    const qsizetype n = std::min(na, nb);
    bool sameLetters = true;
    for (qsizetype i = 0; i < n; ++i) {
        const uchar ca = uchar(a[i]), cb = uchar(b[i]);
        if (w[ca] != w[cb])
            return w[ca] < w[cb] ? -1 : 1;
        sameLetters = sameLetters && std::tolower(ca) == std::tolower(cb);
    }
    if (na != nb)
        return na < nb ? -1 : 1;
    return sameLetters ? 0 : kAsciiCantTell;
}

} // namespace

// Case is a tertiary difference only: where letters or accents differ, the text as it is
// orders as its lower-case form does, without folding it. Only texts equal up to case and the
// other tertiary differences (ß and ss, þ and th) are folded and compared in full.
int compare(QStringView a, QStringView b) {
    const UCollationResult r =
        ucol_strcoll(collators().accents, utf16(a), int32_t(a.size()), utf16(b), int32_t(b.size()));
    if (r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    Buffer la, lb;
    lowered(utf16(a), int32_t(a.size()), la);
    lowered(utf16(b), int32_t(b.size()), lb);
    return compareLowered(la, lb);
}

int compareUtf8(const char* a, qsizetype na, const char* b, qsizetype nb) {
    // The same bytes are the same text: most comparisons of an index's keys over a code column
    // (a term, a grade) meet the same few values, and need neither the collator nor the
    // lower-case forms.
    if (na == nb && (na == 0 || std::memcmp(a, b, size_t(na)) == 0))
        return 0;
    // Codes, numbers and most names are plain ASCII: ordered by a table, without the collator.
    if (const int ascii = compareAscii(a, na, b, nb); ascii != kAsciiCantTell)
        return ascii;
    UErrorCode e = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcollUTF8(collators().accents, a, int32_t(na), b, int32_t(nb), &e);
    if (U_SUCCESS(e) && r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    Buffer ua, ub, la, lb;
    fromUtf8(a, na, ua);
    fromUtf8(b, nb, ub);
    lowered(ua.data(), ua.size, la);
    lowered(ub.data(), ub.size, lb);
    return compareLowered(la, lb);
}

// The collation's key of the lower-case form (it ends in a 0 byte, which it holds nowhere
// else), then the lower-case form in UTF-8: its bytes are in code point order.
QByteArray sortKey(QStringView s) {
    Buffer l;
    lowered(utf16(s), int32_t(s.size()), l);
    QByteArray key(64, Qt::Uninitialized);
    int32_t n = ucol_getSortKey(collator(), l.data(), l.size,
                                reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    if (n > key.size()) {
        key.resize(n);
        n = ucol_getSortKey(collator(), l.data(), l.size, reinterpret_cast<uint8_t*>(key.data()),
                            n);
    }
    key.resize(n);
    key += QStringView(reinterpret_cast<const char16_t*>(l.data()), l.size).toUtf8();
    return key;
}

quint32 orderVersion() {
    UVersionInfo v;
    ucol_getVersion(collator(), v);
    return quint32(v[0]) << 24 | quint32(v[1]) << 16 | quint32(v[2]) << 8 | quint32(v[3]);
}

QString aaAsAring(const QString& s) {
    if (!s.contains(u"aa", Qt::CaseInsensitive))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QChar n = i + 1 < s.size() ? s[i + 1] : QChar();
        if ((c == u'a' || c == u'A') && (n == u'a' || n == u'A')) {
            out += c == u'a' ? u'å' : u'Å';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray sortKeyAaAsAring(const QString& s) {
    QByteArray key = sortKey(aaAsAring(s));
    // After the key, one mark for each "å" of the read text: 0 for a written one, 1 for "aa".
    key += '\x01';
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i].toLower();
        if (c == u'a' && i + 1 < s.size() && s[i + 1].toLower() == u'a') {
            key += '1';
            ++i;
        } else if (c == u'å') {
            key += '0';
        }
    }
    return key;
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
