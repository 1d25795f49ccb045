#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <utility>

// Writes an XML file declared as ISO-8859-1, without indentation, element by element. Characters
// outside ISO-8859-1 become character references, so the declared encoding holds for every byte
// (other programs read these files with that one character set).
class XmlSkriver {
public:
    using Attributter = QVector<std::pair<const char*, QString>>;

    void start(const char* navn, const Attributter& attr = {});
    void slutt(const char* navn);
    // An element with text, or an empty element (<navn/>) when the text is empty.
    void element(const char* navn, const QString& tekst, const Attributter& attr = {});
    // The declaration, a line break, the elements and a closing line break.
    QByteArray ferdig() const;

private:
    void apne(const char* navn, const Attributter& attr);
    void skriv(const QString& tekst, bool iAttributt);
    QByteArray m_ut;
};
