#include "files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FirstLine(const std::string& path) {
    std::string line;
    std::getline(std::ifstream(path), line);
    return line;
}

std::string TempFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// The state letter of process pid ('R', 'S', 'T', 'Z', ...), or 0 when it is gone.
static char ProcessState(pid_t pid) {
    std::string stat = FirstLine("/proc/" + std::to_string(pid) + "/stat");
    size_t name_end = stat.rfind(") ");  // the state follows the command's name
    return name_end == std::string::npos ? 0 : stat[name_end + 2];
}

bool ProcessEnded(pid_t pid) {
    char state = ProcessState(pid);
    return state == 0 || state == 'Z';
}

bool ProcessStopped(pid_t pid) { return ProcessState(pid) == 'T'; }
