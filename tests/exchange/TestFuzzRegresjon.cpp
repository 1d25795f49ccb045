#include "TestFuzzRegresjon.h"

#include "Lesere.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QDir>
#include <QTest>

SKOLE_TEST(TestFuzzRegresjon);

// Every input that once crashed or hung a reader under fuzzing (tests/fuzz/regresjon/<target>/),
// and the seed files, read again by its reader: it must come back, whatever it answers.
void TestFuzzRegresjon::innspill_data() {
    QTest::addColumn<QString>("maal");
    QTest::addColumn<QString>("fil");
    const QDir rot(QStringLiteral(SKOLE_FUZZ_REGRESJON));
    for (const QString& undermappe : {QStringLiteral("."), QStringLiteral("../korpus")})
        for (const Fuzz::Maal& m : Fuzz::alle()) {
            const QDir mappe(rot.filePath(undermappe + u'/' + QString::fromUtf8(m.navn)));
            for (const QString& f : mappe.entryList(QDir::Files))
                QTest::newRow(qPrintable(QString::fromUtf8(m.navn) + u'/' + f))
                    << QString::fromUtf8(m.navn) << mappe.filePath(f);
        }
}

void TestFuzzRegresjon::innspill() {
    QFETCH(QString, maal);
    QFETCH(QString, fil);
    for (const Fuzz::Maal& m : Fuzz::alle())
        if (maal == QString::fromUtf8(m.navn))
            m.les(TestFiles::read(fil));
}
