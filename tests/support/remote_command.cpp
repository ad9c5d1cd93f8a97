/*
 * Bounds a remote Tcl command by running the blocking SendCommand on a helper thread and waiting
 * on a promise for at most timeout_s.
 */
#include "remote_command.h"

#include <chrono>
#include <future>
#include <thread>

RemoteAnswer SendCommandWithin(TclPvmInterp& client, int task, const std::string& cmd, double timeout_s,
                               const std::function<void()>& give_up) {
    RemoteAnswer answer;
    std::promise<void> answered;
    std::future<void> done = answered.get_future();
    std::thread asker([&] {
        answer.status = client.SendCommand(task, cmd.c_str(), &answer.code);
        answer.result = client.Result();
        answered.set_value();
    });
    // The thread writes answer by reference, so it must be joined before answer is returned;
    // give_up has to make SendCommand return, or the join blocks.
    answer.in_time = done.wait_for(std::chrono::duration<double>(timeout_s)) == std::future_status::ready;
    if (!answer.in_time) give_up();
    asker.join();
    return answer;
}
