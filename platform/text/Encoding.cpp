#include "platform/text/Encoding.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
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

QString decodeUtf8OrWindows1252(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // A letter written in UTF-8 makes the file UTF-8, though some of its lines are not: those
    // lines keep the replacement character for each byte the decoder could not read, for the
    // reader to refuse, instead of every other letter of the file being read wrong.
    const bool utf8Letter = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= 0x80 && c != QChar::ReplacementCharacter;
    });
    return utf8Letter ? text : decodeWindows1252(bytes);
}

QString decodeTextFile(const QByteArray& bytes) {
    const bool le = bytes.startsWith("\xff\xfe");
    if (le || bytes.startsWith("\xfe\xff")) {
        QStringDecoder utf16(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        return utf16.decode(bytes.mid(2));
    }
    QString text = decodeUtf8OrWindows1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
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
