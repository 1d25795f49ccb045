/*
 * Builds XML as bytes in one growing buffer, and can check finished XML by parsing it. Opening
 * tags share one helper, and text and attribute values pass through one escaping routine. Nothing
 * tracks open elements, so the caller must pair start and end tags in the right order.
 */
#include "platform/text/XmlSkriver.h"
#include "platform/sys/Systemtekst.h"

#include <QXmlStreamReader>

namespace {

bool tillattIXml(char32_t c) {
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD;
    return (c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

void XmlSkriver::start(const char* navn, const Attributter& attr) {
    apne(navn, attr);
    m_ut += '>';
}

void XmlSkriver::slutt(const char* navn) {
    m_ut += QByteArray("</") + navn + '>';
}

void XmlSkriver::element(const char* navn, const QString& tekst, const Attributter& attr) {
    apne(navn, attr);
    if (tekst.isEmpty()) {
        m_ut += "/>";
        return;
    }
    m_ut += '>';
    skriv(tekst, false);
    slutt(navn);
}

QByteArray XmlSkriver::ferdig() const {
    return QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n") + m_ut + "\r\n";
}

// Leaves the tag unclosed, so that the caller can end it with ">" or "/>".
void XmlSkriver::apne(const char* navn, const Attributter& attr) {
    m_ut += '<';
    m_ut += navn;
    for (const auto& [a, v] : attr) {
        m_ut += QByteArray(" ") + a + "=\"";
        skriv(v, true);
        m_ut += '"';
    }
}

void XmlSkriver::skriv(const QString& tekst, bool iAttributt) {
    // Whole code points are needed here: U+1F600 becomes the single reference &#128512; and not
    // two surrogate halves.
    for (char32_t c : tekst.toUcs4()) {
        if (!tillattIXml(c))
            c = U' ';
        switch (c) {
        case U'&':
            m_ut += "&amp;";
            break;
        case U'<':
            m_ut += "&lt;";
            break;
        case U'>':
            m_ut += "&gt;";
            break;
        case U'"':
            m_ut += iAttributt ? "&quot;" : "\"";
            break;
        default:
            // In attributes, tabs and line breaks become references (LF as &#10;), since a parser
            // would otherwise read them as blanks.
            if (c > 0xFF || (iAttributt && c < 0x20))
                m_ut += "&#" + QByteArray::number(uint(c)) + ';';
            else
                m_ut += char(uchar(c));
        }
    }
}

bool XmlSkriver::velformet(const QByteArray& xml, QString* feil) {
    QXmlStreamReader leser(xml);
    // An error also makes atEnd() true, so the loop ends on malformed input.
    while (!leser.atEnd())
        leser.readNext();
    if (!leser.hasError())
        return true;
    Systemtekst::logg(QStringLiteral("XML"), leser.errorString());
    if (feil)
        *feil = QStringLiteral("linje %1").arg(leser.lineNumber());
    return false;
}
