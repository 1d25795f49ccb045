#include "TestOppgraderVersjon.h"

#include "TestMain.h"
#include "core/upgrade/OppgraderSteg.h"
#include "core/upgrade/OppgraderVersjon.h"

#include <QTest>

SKOLE_TEST(TestOppgraderVersjon);

namespace {

// The old labels from `fra` on, then every new label.
QStringList fraGammel(const char* fra) {
    const QStringList gamle = OppgraderSteg::GamleSteg();
    return gamle.mid(gamle.indexOf(QString::fromUtf8(fra))) + OppgraderSteg::NyeSteg();
}

QStringList fraNy(const char* fra) {
    const QStringList nye = OppgraderSteg::NyeSteg();
    return nye.mid(nye.indexOf(QString::fromUtf8(fra)));
}

} // namespace

void TestOppgraderVersjon::ventendeSteg_data() {
    QTest::addColumn<QString>("versjon");
    QTest::addColumn<QStringList>("steg");
    QTest::newRow("tom") << QString() << fraGammel("14");
    QTest::newRow("14b") << "14b" << fraGammel("15");
    // "30" itself is done; "30b" sorts after it.
    QTest::newRow("30") << "30" << fraGammel("30b");
    QTest::newRow("med blanke") << "  29d " << fraGammel("30");
    // "9" is higher than every old label, "42b" reads as no number: both skip the old part.
    QTest::newRow("9") << "9" << OppgraderSteg::NyeSteg();
    QTest::newRow("42b") << "42b" << OppgraderSteg::NyeSteg();
    QTest::newRow("2019.4") << "2019.4" << OppgraderSteg::NyeSteg();
    QTest::newRow("2019.5") << "2019.5" << fraNy("2019.6");
    QTest::newRow("mal") << "2022.4" << QStringList{"2024.2", "2025.1", "2025.2"};
    QTest::newRow("gjeldende") << "2025.2" << QStringList();
    QTest::newRow("nyere") << "2026" << QStringList();
}

void TestOppgraderVersjon::ventendeSteg() {
    QFETCH(QString, versjon);
    QFETCH(QStringList, steg);
    QCOMPARE(OppgraderSteg::Ventende(versjon), steg);
}

void TestOppgraderVersjon::nyereVersjon_data() {
    QTest::addColumn<QString>("versjon");
    QTest::addColumn<QString>("annen");
    QTest::addColumn<bool>("nyere");
    QTest::newRow("år mot år") << "2025.1"
                               << "2022.4" << true;
    QTest::newRow("eldre år") << "2022.4"
                              << "2025.1" << false;
    QTest::newRow("lik") << "2025.1"
                         << "2025.1" << false;
    QTest::newRow("år mot gammel") << "2019.6"
                                   << "42b" << true;
    QTest::newRow("gammel mot år") << "9"
                                   << "2019.4" << false;
    QTest::newRow("gammel mot gammel") << "30b"
                                       << "30" << true;
    QTest::newRow("tom") << ""
                         << "14" << false;
}

void TestOppgraderVersjon::nyereVersjon() {
    QFETCH(QString, versjon);
    QFETCH(QString, annen);
    QFETCH(bool, nyere);
    QCOMPARE(ErNyereVersjon(versjon, annen), nyere);
}
