#pragma once

// How long a test waits for something that must come (a window, a line the real program
// prints, a process's end, work of another thread) before it calls it a hang. Every such wait
// ends on the event itself; the ceiling lies far above what any machine needs, however busy, and
// is there only so that a hang fails, saying which wait hung.
namespace Ventetak {

// One wait: a window, a step's widget, a line, a process's end.
constexpr int kMs = 120000;
// The real program silent on standard output: longer than one wait, so that a step the steps'
// module can't take is reported by the module itself, by name, before this runs out.
constexpr int kStilleMs = kMs + 60000;

} // namespace Ventetak
