#ifndef TESTS_FILES_H
#define TESTS_FILES_H

#include <sys/types.h>

#include <string>

// What tests read of files, /proc among them.
std::string ReadWholeFile(const std::string& path);  // empty when unreadable
std::string FirstLine(const std::string& path);      // without its line end
// Where temporary files go: TMPDIR (run_test gives each test a folder of
// its own there), or /tmp without it.
std::string TempFolder();
// A file or folder name with a blank and a non-ASCII letter (UTF-8), as a
// user's checkout may have on its path: the tests put what they make under
// such names, so that a path is never split at a blank nor cut at a byte.
inline constexpr char kBlankAndUmlaut[] = "a dir \xC3\xB6";
// Whether process pid has ended: it is gone, or a zombie not yet reaped.
bool ProcessEnded(pid_t pid);
// Whether process pid is stopped by a signal (SIGSTOP, Ctrl-Z).
bool ProcessStopped(pid_t pid);

#endif
