#pragma once

// A sandbox for one installer run: a temporary home, per-user key, payload folder and desktop,
// an answerer that records every question, and a wizard driven through its buttons.

#include "installer/Installasjon.h"
#include "installer/Nyttelast.h"
#include "installer/unMain.h"
#include "platform/ui/Dialogs.h"

#include "TestDb.h"
#include "TestFiles.h"
#include "Ventetak.h"
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

class InstallerSandkasse {
public:
    InstallerSandkasse() {
        qputenv("HOME", QFile::encodeName(m_dir.filePath("hjem")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_dir.filePath("oppsett"));
        QSettings(QStringLiteral("ORV"), QStringLiteral("Skole")).clear();
        KildeMappe = m_dir.filePath("kilde/");
        SnarveiMappe = m_dir.filePath("skrivebord");
        // The "program" notes that it was started, in its working folder.
        TestFiles::write(KildeMappe + "Skole", "#!/bin/sh\necho start > startet\n");
        QFile::setPermissions(KildeMappe + "Skole",
                              QFile::permissions(KildeMappe + "Skole") | QFile::ExeOwner);
        TestFiles::write(KildeMappe + "Stopp", "#!/bin/sh\n");
        QFile::setPermissions(KildeMappe + "Stopp",
                              QFile::permissions(KildeMappe + "Stopp") | QFile::ExeOwner);
        TestFiles::write(KildeMappe + "Startside.html", "<html>ny</html>");
        QDir().mkpath(KildeMappe + "Tabellmal");
        QFile::copy(TestDb::templateFile(), KildeMappe + "Tabellmal/Skole.db");
    }
    ~InstallerSandkasse() {
        KildeMappe.clear();
        SnarveiMappe.clear();
    }

    QString sti(const QString& relativ) const { return m_dir.filePath(relativ); }
    QString mappe() const { return m_dir.filePath("ORV/Skole/"); }

    // Records every question; `svar` picks the answer (default: Yes / OK).
    std::function<int(const Dialogs::Question&)> svar = [](const Dialogs::Question& q) {
        return q.buttons == 5 ? 4 : 6;
    };
    QVector<Dialogs::Question> sporsmal;
    Dialogs::ScopedAnswerer besvarer{[this](const Dialogs::Question& q) {
        sporsmal.append(q);
        return svar(q);
    }};

    bool spurt(const QString& tekst) const {
        for (const auto& q : sporsmal)
            if (q.text.contains(tekst))
                return true;
        return false;
    }

    // Starts the installation into `mappe` and waits until the wizard shows the finish page
    // or has closed, and the worker is gone.
    void kjor(TfrmMain& frm, const QString& installMappe) {
        frm.show();
        frm.edPath->setText(installMappe);
        QPointer<TfrmMain> vakt(&frm);
        QTest::mouseClick(frm.btnPathStart, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!frm.isVisible() || frm.tbpMain->currentWidget() == frm.tabFinish,
                                 Ventetak::kMs);
        QTRY_VERIFY_WITH_TIMEOUT(!frm.btnPathStart->OwnedThread, Ventetak::kMs);
    }

    QStringList logg(const TfrmMain& frm) const {
        QStringList linjer;
        for (int i = 0; i < frm.lstLogg->count(); ++i)
            linjer << frm.lstLogg->item(i)->text();
        return linjer;
    }

private:
    QTemporaryDir m_dir;
};
