#pragma once

// The answers of the test and exam services as a small tree of elements. Element names are
// kept with their prefix as written ("po:Prover"), since the services' documents are matched
// by those names.

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

struct PasXmlNode {
    QString navn;  // qualified name, "po:Type"
    QString tekst; // the element's own text
    QVector<PasXmlNode> barn;

    // The first child named `navn`, or nullptr.
    const PasXmlNode* finn(const QString& navn) const;
    // The text of the first child named `navn`; empty when there is none.
    QString verdi(const QString& navn) const;
};

// The document's root element; nothing (and the parser's message in `feil`) when the text is
// not a well-formed XML document.
std::optional<PasXmlNode> LesPasXml(const QByteArray& xml, QString* feil = nullptr);
