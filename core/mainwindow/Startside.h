#pragma once

// The product's start page in the main window: a plain rich-text view in place of a web
// browser. The page is fetched from the start-page address; when the server can't be reached
// or has no page, the local copy Startside.html from the program folder is shown. Links leave
// the program for the user's browser, and only as http, https or mailto: a page from the
// network must not make the program open files or start programs.

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// The start-page address from the settings file ([Startside] Adresse); the built-in address
// when the setting is missing or doesn't name a start page.
QUrl StartsideAdresse();

// The local copy in the program folder.
QString LokalStartsideFil();

// What a click on a link does.
enum class LenkeValg {
    VisHer,       // another start page: shown in the window
    AapneUtenfor, // handed to the user's browser or mail program
    Ignorer
};
LenkeValg VelgLenke(const QUrl& lenke);

class TStartside : public QTextBrowser {
    Q_OBJECT
public:
    using Aapner = std::function<void(const QUrl&)>;

    static constexpr int kTidsavbruddMs = 5000;

    explicit TStartside(QWidget* parent = nullptr);

    // Shows the local copy at once and fetches `adresse`; the fetched page replaces the copy
    // unless the user has moved on in the meantime.
    void Last(const QUrl& adresse);
    void VisLokalKopi();
    // Replaces the opener of outside links (the user's browser); for tests.
    void SettAapner(Aapner aapner) { m_aapner = std::move(aapner); }
    void FolgLenke(const QUrl& lenke);

signals:
    // A fetch ended: with the page from the server (`fraServer`) or with the local copy.
    void Lastet(bool fraServer);
    // A link "skjema:<tag>" of the page: the form of that navigation tag is asked for.
    void SkjemaValgt(int tag);

protected:
    // Pages bring no images or style sheets of their own from anywhere.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void hentet(QNetworkReply* svar, int generasjon);

    QNetworkAccessManager* m_nett = nullptr;
    QPointer<QNetworkReply> m_svar;
    QUrl m_adresse;
    Aapner m_aapner;
    int m_generasjon = 0;
};
