#pragma once

// A part of a form that is made the first time it is used rather than with the form. The logon
// builds every long-lived form; a file dialog (a file-system model, the style's icons) that the
// user may never open then costs its building at its first use, not at every start.
//
//     VedForsteBruk<QFileDialog> dlgLagre{[this] { return lagLagreDialog(); }};
//     dlgLagre->setDirectory(Dokumentmappe()); // made here, the first time
//
// The maker gives the object its parent, which owns it; the holder only points at it, and makes
// it again should the parent have let it go.

#include <QPointer>

#include <functional>
#include <utility>

template <typename T> class VedForsteBruk {
public:
    explicit VedForsteBruk(std::function<T*()> lag) : m_lag(std::move(lag)) {}
    VedForsteBruk(const VedForsteBruk&) = delete;
    VedForsteBruk& operator=(const VedForsteBruk&) = delete;

    T* get() {
        if (!m_objekt)
            m_objekt = m_lag();
        return m_objekt;
    }
    T* operator->() { return get(); }
    T& operator*() { return *get(); }
    // Whether it has been made (and is still there).
    bool laget() const { return !m_objekt.isNull(); }

private:
    std::function<T*()> m_lag;
    QPointer<T> m_objekt;
};
