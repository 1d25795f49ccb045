#pragma once

// The captions of a form's named controls in both written forms, kept as one table in the
// form's own file and applied in its SettSprak. A row may be limited to one variant (a school
// type such as "BH" for kindergartens); a variant row wins over the plain row of the same name
// when that variant is asked for.

#include "platform/ui/Malform.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

class QWidget;

struct Caption {
    const char* name;    // objectName of the control, tab page or action
    const char* bokmal;  // UTF-8
    const char* nynorsk; // UTF-8
    const char* variant = nullptr;
};

class CaptionTable {
public:
    CaptionTable(std::initializer_list<Caption> rows);

    bool contains(QStringView name) const;
    // The caption of `name`, or an empty string when the table lacks it.
    QString text(QStringView name, Malform malform, QStringView variant = {}) const;
    QStringList names() const;

    // A button with this property set true shows its caption as its tooltip too.
    static constexpr const char* kTipFollowsCaption = "tipsFolgerTekst";

    // Sets the caption of every control below `root` that the table names: the text of buttons
    // and labels, the title of group boxes and menus, the text of actions, the tab title of a
    // named tab page, the caption of a grid column named "<grid>.<column>" (or of band n,
    // "<grid>.<n>"), and the window title of `root` itself when the table names it. Returns the
    // names the table holds that were found nowhere, so a test can catch a row whose control was
    // renamed.
    QStringList apply(QWidget* root, Malform malform, QStringView variant = {}) const;

    // True when some caption table of the program holds `text` as a caption of the other
    // written form than `malform` and none holds it as one of `malform`: shown under `malform`,
    // it is in the wrong written form. Accelerator marks and blanks around the text don't count.
    static bool belongsToOtherForm(const QString& text, Malform malform);
    // From now on the pairs of iMalform count as captions too, for belongsToOtherForm.
    static void learnPairsAsShown();
    // `text` as the tables are compared: without accelerator marks, trimmed.
    static QString plainCaption(const QString& text);

private:
    const Caption* find(QStringView name, QStringView variant) const;
    std::vector<Caption> m_rows;
};
