#include "pupils/Elevbilde.h"

#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool rentFilnavn(const QString& navn) {
    return !navn.isEmpty() && navn != u"." && navn != u".." && !navn.contains(u'/') &&
           !navn.contains(u'\\');
}

// A name with "*" matches any run of characters there; every other character stands for itself.
QRegularExpression monster(const QString& navn) {
    QStringList deler = navn.split(u'*');
    for (QString& del : deler)
        del = QRegularExpression::escape(del);
    return QRegularExpression(QStringLiteral("\\A") + deler.join(QStringLiteral(".*")) +
                                  QStringLiteral("\\z"),
                              QRegularExpression::CaseInsensitiveOption);
}

// The first file of the folder (in name order) that the name or pattern matches, any case.
QString finnIMappe(const QString& mappe, const QString& navn) {
    if (mappe.isEmpty() || !rentFilnavn(navn))
        return {};
    const QRegularExpression re = monster(navn);
    const QStringList filer =
        QDir(mappe).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& fil : filer)
        if (fil == navn)
            return fil;
    for (const QString& fil : filer)
        if (re.match(fil).hasMatch())
            return fil;
    return {};
}

} // namespace

QString Idkortnummer(const QDate& fodt, const QString& personNr) {
    for (const QChar c : personNr)
        if (c < u'0' || c > u'9')
            return {};
    const QDate dato = fodt.isValid() ? fodt : QDate(1899, 12, 30);
    bool ok = false;
    const qint64 n = (dato.toString(QStringLiteral("yyyyMMdd")) + personNr).toLongLong(&ok);
    if (!ok)
        return {};
    // Unsigned arithmetic wraps instead of overflowing; the result is printed signed.
    const quint64 tall = 2 * quint64(n) - kIdkortK;
    return QString::number(qint64(tall));
}

QString FinnStandardBilde(int kode, const QString& type, const QString& mappe,
                          const TBildeElev& elev) {
    const QString t = type.trimmed().isEmpty() ? QStringLiteral("*") : type.trimmed();
    QString navn;
    switch (kode) {
    case 1:
        navn = elev.Fornavn.trimmed() + u' ' + elev.Etternavn.trimmed() + u'.' + t;
        break;
    case 2:
        navn = elev.Etternavn.trimmed() + u' ' + elev.Fornavn.trimmed() + u'.' + t;
        break;
    case 3:
        navn = QString::number(elev.Id) + QStringLiteral("-*.") + t;
        break;
    case 4: {
        const QString nr = Idkortnummer(elev.Fodt, elev.PersonNr.trimmed());
        if (nr.isEmpty())
            return {};
        navn = nr + u'.' + t;
        break;
    }
    default:
        return {};
    }
    if (navn.contains(u'*'))
        if (const QString fil = finnIMappe(mappe, navn); !fil.isEmpty())
            return fil;
    return navn;
}

QString BildeSti(const QString& mappe, const QString& navn) {
    const QString fil = finnIMappe(mappe, navn);
    if (fil.isEmpty())
        return {};
    const QString rot = QFileInfo(mappe).canonicalFilePath();
    const QString sti = QFileInfo(QDir(mappe).filePath(fil)).canonicalFilePath();
    const QString prefiks = rot.endsWith(u'/') ? rot : rot + u'/';
    if (rot.isEmpty() || !sti.startsWith(prefiks))
        return {};
    return sti;
}

QString VelgBildefil(QWidget* eier, const QString& mappe, const QString& naa, Malform malform) {
    QFileDialog dialog(eier, QStringLiteral("Velg bildefil"), mappe);
    dialog.setObjectName(QStringLiteral("dlgVelgFil"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(iMalform(malform, "Bilder", "Bilete") +
                         QStringLiteral(" (*.bmp *.jpg *.jpeg *.png *.gif *.ico)"));
    if (!naa.isEmpty() && QFileInfo::exists(naa))
        dialog.selectFile(naa);
    if (Dialogs::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
