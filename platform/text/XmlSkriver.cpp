#include "platform/text/XmlSkriver.h"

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
    for (const char32_t c : tekst.toUcs4()) {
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
            if (c > 0xFF || (iAttributt && c < 0x20))
                m_ut += "&#" + QByteArray::number(uint(c)) + ';';
            else
                m_ut += char(uchar(c));
        }
    }
}
