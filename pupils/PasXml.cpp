#include "pupils/PasXml.h"

#include <QXmlStreamReader>

const PasXmlNode* PasXmlNode::finn(const QString& navn) const {
    for (const PasXmlNode& b : barn)
        if (b.navn == navn)
            return &b;
    return nullptr;
}

QString PasXmlNode::verdi(const QString& navn) const {
    const PasXmlNode* b = finn(navn);
    return b ? b->tekst : QString();
}

namespace {

// Reads the element the reader stands on, with everything inside it.
PasXmlNode lesElement(QXmlStreamReader& x) {
    PasXmlNode node;
    node.navn = x.qualifiedName().toString();
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement())
            node.barn << lesElement(x);
        else if (x.isCharacters())
            node.tekst += x.text();
        else if (x.isEndElement())
            break;
    }
    return node;
}

} // namespace

std::optional<PasXmlNode> LesPasXml(const QByteArray& xml, QString* feil) {
    QXmlStreamReader x(xml);
    x.setNamespaceProcessing(false);
    std::optional<PasXmlNode> rot;
    while (!x.atEnd() && !x.hasError()) {
        x.readNext();
        if (x.isStartElement() && !rot)
            rot = lesElement(x);
    }
    if (x.hasError() || !rot) {
        if (feil)
            *feil = x.hasError() ? x.errorString() : QStringLiteral("Tomt svar");
        return std::nullopt;
    }
    return rot;
}
