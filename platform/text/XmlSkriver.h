#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <utility>

// Writes an XML file declared as ISO-8859-1, without indentation, element by element. Characters
// outside ISO-8859-1 become character references, so the declared encoding holds for every byte
// (other programs read these files with that one character set). Characters XML 1.0 forbids
// (control characters other than tab and line ends, U+FFFE, U+FFFF) are written as a blank.
class XmlSkriver {
public:
    using Attributter = QVector<std::pair<const char*, QString>>;

    void start(const char* navn, const Attributter& attr = {});
    void slutt(const char* navn);
    // An element with text, or an empty element (<navn/>) when the text is empty.
    void element(const char* navn, const QString& tekst, const Attributter& attr = {});
    // The declaration, a line break, the elements and a closing line break.
    QByteArray ferdig() const;

    // True when `xml` is a well-formed XML document; else false with the parser's reason
    // ("linje N: ...") in `feil`.
    static bool velformet(const QByteArray& xml, QString* feil = nullptr);

private:
    void apne(const char* navn, const Attributter& attr);
    void skriv(const QString& tekst, bool iAttributt);
    QByteArray m_ut;
};
