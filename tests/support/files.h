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
// Whether process pid has ended: it is gone, or a zombie not yet reaped.
bool ProcessEnded(pid_t pid);

#endif
