#include "core/startup/Stoppfil.h"

#include "core/shared/UDataDef.h"

#include <QFileInfo>
#include <QProcess>

bool StoppfilFinnes() {
    QString mappe = DataMappeSti;
    if (!mappe.endsWith(u'/'))
        mappe += u'/';
    return QFileInfo::exists(mappe + QString::fromUtf8(kStoppfil));
}

void StartStoppProgram() {
    const QString program = ExeMappe + QStringLiteral("Stopp");
    if (QFileInfo(program).isExecutable())
        QProcess::startDetached(program, {}, ExeMappe);
}
