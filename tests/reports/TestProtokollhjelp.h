#pragma once

// What the protocol tests share: the reference school of a protocol's fixture, logged on, and
// reading the made report.

#include "TestPaalogget.h"
#include "reports/Utvalg.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class ReportDocument;

class Report;

namespace Protokolltest {

struct Skole {
    TestInnlogging::Paalogget inn;
    // The rows of tests/reports/data/<mappe>/fixture.sql and then `flere`.
    Skole(ServerKind engine, const QString& mappe, const QStringList& flere = {});
};

// The diploma page of the class 10A (id 9001): the whole class, or with `elevAr` the one pupil
// year; place and date `dato`.
Utvalg vitnemalsvalg(bool enkeltElev, int elevAr, bool midtstill, const QString& dato);

// The report form `klasse` made with `u`.
std::unique_ptr<QObject> lag(const QString& klasse, const Utvalg& u);
// Its page dump.
QString dump(QObject* skjema);
// The dump of pages that pass the paper check (a finding fails the calling test).
QString kontrollertDump(const ReportDocument& dokument);
// The texts of the items named `navn` in a dump, in print order.
QStringList tekster(const QString& dump, const QString& navn);
// The pages whose page number ("Sidenr") is not their place in the protocol, as "page: number".
QStringList feilSidenumre(const QString& dump);
// The page (section) `navn` of a made protocol; nullptr when it has none.
Report* side(QObject* skjema, const QString& navn);
// The field of data item `navn` of a made protocol; "-" when there is no such item.
QString felt(QObject* skjema, const QString& navn);

} // namespace Protokolltest
