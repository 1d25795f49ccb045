#pragma once

// The directorate's XML answers as a small tree. Element names keep their prefix as written
// ("pa:Status"): the services' documents are matched by those names, not by namespace.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct PasXmlNode {
    QString navn;  // qualified name as written
    QString tekst; // the character data directly inside the element
    QList<PasXmlNode> barn;

    // The first child named `navn`, or null.
    const PasXmlNode* forste(const QString& navn) const;
    // The text of the first child named `navn` (empty when there is none).
    QString tekstAv(const QString& navn) const;
    // The first element named `navn` anywhere below (depth first), or null.
    const PasXmlNode* finn(const QString& navn) const;
};

// The document's root element; nothing (and the parser's message in `feil`) when the text is
// not a well-formed XML document.
std::optional<PasXmlNode> LesPasXml(const QByteArray& tekst, QString* feil = nullptr);
