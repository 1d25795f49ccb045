/*
 * Turns an XML answer into a tree of PasXmlNode values and searches it by element name. LesPasXml
 * keeps the open elements on a stack and moves each one into its parent when it ends; the lookups
 * then walk the finished tree. The pointers they return point into that tree and last no longer
 * than it does.
 */
#include "pupils/PasXml.h"
#include "platform/sys/Systemtekst.h"

#include <QXmlStreamReader>

const PasXmlNode* PasXmlNode::forste(const QString& n) const {
    for (const PasXmlNode& b : barn)
        if (b.navn == n)
            return &b;
    return nullptr;
}

QString PasXmlNode::tekstAv(const QString& n) const {
    const PasXmlNode* b = forste(n);
    return b ? b->tekst : QString();
}

const PasXmlNode* PasXmlNode::finn(const QString& n) const {
    for (const PasXmlNode& b : barn) {
        if (b.navn == n)
            return &b;
        // A child's whole subtree is searched before the next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (const PasXmlNode* under = b.finn(n))
            return under;
    }
    return nullptr;
}

std::optional<PasXmlNode> LesPasXml(const QByteArray& tekst, QString* feil) {
    QXmlStreamReader les(tekst);
    les.setNamespaceProcessing(false);
    QList<PasXmlNode> stabel;
    std::optional<PasXmlNode> rot;
    while (!les.atEnd()) {
        switch (les.readNext()) {
        case QXmlStreamReader::StartElement:
            stabel.append(PasXmlNode{les.qualifiedName().toString(), {}, {}});
            break;
        case QXmlStreamReader::Characters:
            // Text may arrive in several pieces, hence the appending.
            if (!stabel.isEmpty())
                stabel.last().tekst += les.text();
            break;
        case QXmlStreamReader::EndElement: {
            PasXmlNode ferdig = stabel.takeLast();
            if (stabel.isEmpty())
                rot = std::move(ferdig);
            else
                stabel.last().barn.append(std::move(ferdig));
            break;
        }
        default:
            break;
        }
    }
    // The root can be set and an error still follow, as with stray text after it, so both are
    // tested.
    if (les.hasError() || !rot) {
        if (feil)
            *feil = les.hasError() ? QStringLiteral("Ugyldig svar") : QStringLiteral("Tomt svar");
        Systemtekst::logg(QStringLiteral("Svar fra tjenesten"), les.errorString());
        return std::nullopt;
    }
    return rot;
}
