// The quit request: Esc, the window closed, Ctrl+C, SIGTERM or SIGHUP ask the running demo to end.
// The clocks read it at every retrace and end the program with status 0. Whatever waits on another
// process or on a stream (a recording's ffmpeg, the reader of a FIFO) waits in short slices,
// reading it too, and gives up once the quit has had its grace.
#pragma once

#include <atomic>
#include <chrono>

namespace host {

// Set from a signal handler or the window's thread; read at every retrace.
std::atomic<bool>& QuitRequested();

// Ctrl+C, SIGTERM and SIGHUP (the terminal gone; not under nohup) ask for a quit. SIGPIPE and
// SIGXFSZ are ignored, so that a write to a pipe nobody reads, or past the file size limit, fails
// as the write error it is instead of killing the program. Installed before anything else, so that
// no signal finds the defaults.
void InstallSignals();

// What a quit leaves to work still under way (a frame going into ffmpeg, ffmpeg finishing its
// file, a stream's last lines) before that work is given up.
inline constexpr std::chrono::milliseconds kQuitGrace{2000};

// True once a quit has waited longer than kQuitGrace since it was first seen, or at once when a
// second Ctrl+C or SIGTERM has come.
bool QuitGraceOver();

}  // namespace host
