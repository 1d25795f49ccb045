#pragma once

// The system dialog made as the logon makes it, for a logged-on administrator of school 1, on
// a fresh template database of either engine.

#include "TestDb.h"
#include "TestInnlogging.h"
#include "admin/FRMSystem.h"
#include "core/mainwindow/Skjemaregister.h"

#include <QTest>

#include <functional>

class Systemdialog {
public:
    explicit Systemdialog(ServerKind kind, const std::function<void(Database&)>& forbered = {})
        : inn(kind) {
        if (forbered)
            forbered(inn.db());
        inn.loggPaa();
        skjema = qobject_cast<TFRM_System*>(OpprettSkjema(QStringLiteral("FRM_System")));
    }
    template <typename T> T* finn(const char* navn) const {
        return skjema->findChild<T*>(QString::fromUtf8(navn));
    }
    Database& db() { return inn.db(); }
    int tall(const QString& sql, const QVariantList& verdier = {}) {
        return db().scalar(sql, verdier).toInt();
    }

    TestInnlogging::Innlogget inn;
    TFRM_System* skjema = nullptr;
};

// One row per engine and case ("<engine>: <case>"), with the engine in column "engine".
inline void motorRad(const char* tilfelle, const std::function<void(QTestData&)>& verdier) {
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) { verdier(row(tilfelle)); });
}
