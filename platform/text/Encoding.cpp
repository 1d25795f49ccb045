#include "platform/text/Encoding.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace {

const char* const kCodePage = "windows-1252";

[[noreturn]] void missingCodePage() {
    throw std::runtime_error("Qt mangler tegnsettet Windows-1252: teksten kan ikke gjøres om.");
}

// Every character the code page holds with its byte, found by decoding its 256 bytes once,
// each alone. Bytes the code page leaves undefined decode to the replacement character, which
// is then no member.
const QHash<char16_t, char>& repertoire() {
    static const QHash<char16_t, char> tegn = [] {
        QHash<char16_t, char> ut;
        for (int i = 0; i < 256; ++i) {
            QStringDecoder decoder(kCodePage);
            if (!decoder.isValid())
                missingCodePage();
            const QString c = decoder.decode(QByteArray(1, char(i)));
            if (c.size() == 1 && c.front() != QChar::ReplacementCharacter)
                ut.insert(c.front().unicode(), char(i));
        }
        return ut;
    }();
    return tegn;
}

// Letters that are no accented form of another, with the letter a reader takes for them.
const QHash<char16_t, char16_t>& egneErstatninger() {
    static const QHash<char16_t, char16_t> tabell{
        {u'ŋ', u'n'}, {u'Ŋ', u'N'}, {u'ŧ', u't'}, {u'Ŧ', u'T'}, {u'đ', u'd'},
        {u'Đ', u'D'}, {u'ł', u'l'}, {u'Ł', u'L'}, {u'ı', u'i'}, {u'ħ', u'h'},
        {u'Ħ', u'H'}, {u'ʒ', u'z'}, {u'Ʒ', u'Z'}, {u'ŀ', u'l'}, {u'Ŀ', u'L'}};
    return tabell;
}

QString naermeste(QChar c) {
    const auto egen = egneErstatninger().constFind(c.unicode());
    if (egen != egneErstatninger().cend())
        return QString(QChar(*egen));
    // A decomposed letter starts with its base letter; the marks after it are dropped.
    const QString delt = QString(c).normalized(QString::NormalizationForm_KD);
    if (!delt.isEmpty() && delt.front() != c && delt.front().isLetter() &&
        repertoire().contains(delt.front().unicode()))
        return QString(delt.front());
    return QStringLiteral("?");
}

} // namespace

namespace {

// The bytes the code page leaves undefined: a line holding one is in neither encoding.
bool undefinedInCodePage(char b) {
    const auto u = uchar(b);
    return u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
}

// One line of a file that is not UTF-8 throughout: UTF-8 when the line is, else the code page;
// a line that is neither keeps the replacement character for each byte UTF-8 could not read.
QString decodeLine(QByteArrayView line) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(line);
    if (!utf8.hasError())
        return text;
    if (std::any_of(line.cbegin(), line.cend(), undefinedInCodePage))
        return text;
    return decodeWindows1252(line.toByteArray());
}

// "x\0y\0" (little endian) or "\0x\0y" (big endian): nearly every second byte of a UTF-16
// text in a Latin script is 0, where a byte-oriented text has no 0 byte at all.
std::optional<QStringDecoder::Encoding> utf16WithoutMark(const QByteArray& bytes) {
    const qsizetype pairs = std::min<qsizetype>(bytes.size() / 2, 4096);
    if (pairs < 2)
        return std::nullopt;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenZeros += bytes[2 * i] == 0;
        oddZeros += bytes[2 * i + 1] == 0;
    }
    if (oddZeros * 2 >= pairs && evenZeros * 10 < pairs)
        return QStringDecoder::Utf16LE;
    if (evenZeros * 2 >= pairs && oddZeros * 10 < pairs)
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

QString decodeUtf16(const QByteArray& bytes, QStringDecoder::Encoding encoding) {
    QStringDecoder utf16(encoding, QStringDecoder::Flag::Stateless);
    return utf16.decode(bytes);
}

} // namespace

QString decodeUtf8OrWindows1252(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Lines pasted together from several programs: each line is read in the encoding it is in.
    // A UTF-8 sequence never holds a line-end byte, so a line is whole in either encoding.
    text.clear();
    text.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n')
            ++end;
        end = std::min(end + 1, bytes.size());
        text += decodeLine(QByteArrayView(bytes).sliced(start, end - start));
        start = end;
    }
    return text;
}

namespace {

QString decodeAnyTextFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xff\xfe"))
        return decodeUtf16(bytes.mid(2), QStringDecoder::Utf16LE);
    if (bytes.startsWith("\xfe\xff"))
        return decodeUtf16(bytes.mid(2), QStringDecoder::Utf16BE);
    if (const auto utf16 = utf16WithoutMark(bytes))
        return decodeUtf16(bytes, *utf16);
    // The UTF-8 mark is dropped as bytes: the first line may be in the code page all the same.
    return decodeUtf8OrWindows1252(bytes.startsWith("\xef\xbb\xbf") ? bytes.mid(3) : bytes);
}

} // namespace

QString decodeTextFile(const QByteArray& bytes) {
    return decodeAnyTextFile(bytes).normalized(QString::NormalizationForm_C);
}

QString decodeWindows1252(const QByteArray& bytes) {
    QStringDecoder decoder(kCodePage);
    if (!decoder.isValid())
        missingCodePage();
    return decoder.decode(bytes);
}

QString toWindows1252Repertoire(const QString& text) {
    const QHash<char16_t, char>& tegn = repertoire();
    const auto holdes = [&](QChar c) { return c.unicode() < 0x80 || tegn.contains(c.unicode()); };
    // Most texts are held whole and are given back as they are.
    qsizetype i = 0;
    while (i < text.size() && holdes(text.at(i)))
        ++i;
    if (i == text.size())
        return text;
    QString ut = text.left(i);
    ut.reserve(text.size());
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (holdes(c)) {
            ut += c;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ut += u'?'; // one character outside the basic plane: one '?'
            ++i;
        } else {
            ut += naermeste(c);
        }
    }
    return ut;
}

QByteArray encodeWindows1252(const QString& text) {
    const QString tekst = toWindows1252Repertoire(text);
    const QHash<char16_t, char>& tegn = repertoire();
    QByteArray ut(tekst.size(), Qt::Uninitialized);
    char* b = ut.data();
    for (const QChar c : tekst)
        *b++ = c.unicode() < 0x80 ? char(c.unicode()) : tegn.value(c.unicode(), '?');
    return ut;
}

QStringList windows1252Changes(const QStringList& values) {
    QStringList ut;
    for (const QString& v : values) {
        const QString skrevet = toWindows1252Repertoire(v);
        const QString linje = v + QStringLiteral(" → ") + skrevet;
        if (skrevet != v && !ut.contains(linje))
            ut << linje;
    }
    return ut;
}

bool holdsNonTextCharacters(const QString& text) {
    for (QChar c : text) {
        const bool lineEnd = c == u'\t' || c == u'\n' || c == u'\r';
        if ((c.category() == QChar::Other_Control && !lineEnd) ||
            c == QChar::ReplacementCharacter || c.isNonCharacter())
            return true;
    }
    return false;
}

bool holdsUndecodedBytes(const QString& text) {
    return text.contains(QChar::ReplacementCharacter);
}
