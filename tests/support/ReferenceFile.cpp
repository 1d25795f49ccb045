#include "ReferenceFile.h"

#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace ReferenceFile {

QString path(const QString& relative) {
    return QDir(QStringLiteral(SKOLE_SOURCE_DIR)).filePath(relative);
}

bool updating() {
    return qEnvironmentVariable("SKOLE_UPDATE_REFERENCE") == QStringLiteral("1");
}

bool matches(const QString& actual, const QString& relative, QString* why) {
    const QString file = path(relative);
    if (updating())
        return TestFiles::write(file, actual.toUtf8());
    if (!QFileInfo::exists(file)) {
        *why = QStringLiteral("Referansefilen %1 finnes ikke (lag den med "
                              "SKOLE_UPDATE_REFERENCE=1).")
                   .arg(relative);
        return false;
    }
    QString expected = QString::fromUtf8(TestFiles::read(file));
    expected.remove(u'\r');
    const QStringList want = expected.split(u'\n');
    const QStringList got = QString(actual).remove(u'\r').split(u'\n');
    for (int i = 0; i < std::max(want.size(), got.size()); ++i) {
        const QString w = want.value(i, QStringLiteral("<slutt>"));
        const QString g = got.value(i, QStringLiteral("<slutt>"));
        if (w != g) {
            *why = QStringLiteral("%1, linje %2:\n  ventet: %3\n  fikk:   %4\n(en ønsket endring "
                                  "skrives med SKOLE_UPDATE_REFERENCE=1)")
                       .arg(relative)
                       .arg(i + 1)
                       .arg(w, g);
            return false;
        }
    }
    return true;
}

} // namespace ReferenceFile
