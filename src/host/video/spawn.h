// Starting a helper program (ffmpeg) as the recorder and the X-ray's reader do: from
// PATH, with its arguments as a list and never through a shell, in a process group of its own (so
// that Ctrl+C on the terminal reaches only us), with the signals we catch or ignore back at their
// defaults, and its standard streams (and a fourth, fd 3) as given.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace host {

// The child's descriptors: -1 is /dev/null for 0 to 2 and nothing for 3.
struct ChildStreams {
  int in = -1, out = -1, err = -1, fd3 = -1;
};

// Returns the child's pid. Throws HostError: missing (one line saying what to install) when the
// program is not on PATH, or "cannot start PROGRAM: WHY".
pid_t SpawnProgram(std::vector<std::string> args, const ChildStreams& streams,
                   const std::string& missing);

// SIGTERM to the child's whole group (the program, or a wrapper and what it started), SIGKILL half
// a second later, and the reaping; pid must not have been reaped yet, so that the group's number
// can't have gone to anyone else.
void StopProgram(pid_t pid);

// The last line of a program's errors that is not empty (what it said last, the cause when it
// stopped early), from the file its standard error went to; empty without one.
std::string LastLine(std::FILE* errors);

}  // namespace host
