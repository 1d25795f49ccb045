#pragma once

// What the grade book needs from forms above it: the base data form and the settings dialog
// (admin/) may hold an unsaved row that the grade book must read saved. They implement this
// interface and register themselves; with nothing registered the grade book reads what is
// stored.

class TKarakterKobling {
public:
    virtual ~TKarakterKobling() = default;
    // Posts the class and pupil rows being edited (the base data form).
    virtual void PostKlasserOgElever() {}
    // Posts the subject-visibility row being edited (the settings dialog).
    virtual void PostFagVis() {}
};

// A registered form stays registered until it removes itself (in its destructor).
void RegistrerKarakterKobling(TKarakterKobling* kobling);
void FjernKarakterKobling(TKarakterKobling* kobling);

// Runs the hook on every registered form.
void PostKlasserOgEleverForKarakter();
void PostFagVisForKarakter();
