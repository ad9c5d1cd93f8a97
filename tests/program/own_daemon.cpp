/*
 * Reads the daemon's pid and PVM_TMP from files in its state folder.
 */
#include "own_daemon.h"

#include <cstdlib>

#include "files.h"

pid_t OwnDaemon::Pid() const { return std::atoi(FirstLine(State() + "/pvmd.pid").c_str()); }

std::string OwnDaemon::PvmTmp() const { return FirstLine(State() + "/pvm_tmp"); }
