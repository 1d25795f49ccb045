#pragma once

// The one error path from a handler to the user. Every handler that reaches the database, a
// file or the network (a button's click, a timer, a form's close or key handler) runs inside
// `trygt`: a failure is logged and told in a message box, and the program goes on. What still
// escapes an event handler is caught by the application object `TSkoleProgram`, a last net that
// no handler should rely on.

#include <QApplication>
#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// Runs `steg`; the program's end reaching it (the dialog gate's ProgramEnds: a wait the end
// closed, or a question asked while it ends) stops it quietly, with what was not shown in the
// log. Returns false then, else what `steg` returned. For the end's own steps and the last net.
bool StilleVedSlutt(const std::function<bool()>& steg);

// Runs `handling`; an exception that leaves it is logged, shown with the message box (stop icon)
// and swallowed. Returns false when the handling failed. The program's end (ProgramEnds) is no
// failure and passes on, so that the whole step stops; the event's last net lets it go quietly.
bool trygt(const std::function<void()>& handling);

// A handler for connect() (or a timer) that runs `f` inside trygt with the signal's arguments:
//   connect(btn, &QPushButton::clicked, this, vakt([this] { Lagre(); }));
template <typename F> class Vaktet {
public:
    explicit Vaktet(F f) : m_f(std::move(f)) {}
    // Constrained so that Qt finds how many of the signal's arguments `f` takes.
    template <typename... A>
    requires std::invocable<F&, A...>
    void operator()(A&&... a) {
        trygt([&] { std::invoke(m_f, std::forward<A>(a)...); });
    }

private:
    F m_f;
};

template <typename F> Vaktet<std::decay_t<F>> vakt(F&& f) {
    return Vaktet<std::decay_t<F>>(std::forward<F>(f));
}

// The same for a member function of `objekt`: vakt(this, &TFRM_X::btnLagreClick).
template <typename T, typename M>
requires std::is_member_function_pointer_v<M>
auto vakt(T* objekt, M metode) {
    return vakt([ objekt, metode ]<typename... A>(A && ... a) requires std::invocable<M, T*, A...> {
        std::invoke(metode, objekt, std::forward<A>(a)...);
    });
}

// The last net: logs an exception that left `levering` and shows "En uventet feil oppstod: …
// Programmet fortsetter."; returns false then, else what `levering` returned.
bool FangUventet(const std::function<bool()>& levering);

// The program's application object: every event is delivered inside FangUventet, so an
// exception that a handler let through ends the event, not the program.
class TSkoleProgram : public QApplication {
    Q_OBJECT
public:
    TSkoleProgram(int& argc, char** argv);
    bool notify(QObject* mottaker, QEvent* hendelse) override;
};
