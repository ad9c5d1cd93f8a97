#!/usr/bin/env bash
# Breaks one poll of the monitor down into its parts, and shows how the poll
# interval grows with the points the graphs hold.
#   bench/poll_breakdown.sh
# Starts a private PVM daemon and a virtual display (Xvfb) in STATE_DIR
# (default BUILD_DIR/poll-state), the sample memory, and the monitor at
# agent_pause 0 with the evaluations "cost" and "area", as scripts/run.sh
# does; stops them all at the end. Takes about a minute.
#
# Every measurement starts from graphs of a set size: emptied (the start),
# after about 1,000 polls (grown naturally, then cut to 1,000 points) and
# 4,500 points (filled: a natural run would take ten minutes to get there).
# The interval is measured from outside: the wall time the memory's log
# takes to record a window of history requests (median of a few windows).
# The parts are measured in the running cycle through remote commands
# (tag 29, sent by interp_host), over more windows (the one of median
# interval is shown; means per poll): an execution trace marks the agent's
# execute and schedule steps, set_counter and graph_evaluation get a first
# line that marks their first call in a poll, the graph widgets are wrapped
# in a procedure that adds up the time of their cget and configure calls,
# and "after idle" markers split the idle redraw into the counter entries'
# (queued first) and the graphs'. The round trip (request, reply, decoding)
# runs from the start of the execute step to the first set_counter call;
# the event loop is the rest of the cycle: timer events, Tcl's notifier,
# and what the redraw leaves of the 1 ms pause. The tracing itself costs a
# few per cent of the interval. (The same parts timed alone in a loop with
# Tcl's time come out 20-50 % faster and do not add up to a poll.)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
state=${STATE_DIR:-$build/poll-state}
bin="$build/bin"
. "$root/bench/monitor_session.sh"
require_built zorvane memory_peer interp_host
mkdir -p "$state"
log="$state/memory.log"
rm -f "$log" "$state/console"

cleanup() {
    exec 4>&- 2>/dev/null  # end of input on the console: the monitor exits
    sleep 0.2
    stop_session
    rm -f "$state/console"
}
on_exit cleanup

start_session
start_sample_memory "$log"
memory=$memory_tid

# The console reads a pipe that stays open while the script runs.
mkfifo "$state/console"
timeout -k 5 600 "$bin/zorvane" "$memory" -evals "cost area" -cmd "set agent_pause 0" \
    <"$state/console" >"$state/monitor.out" 2>&1 &
job_started
tie "$job"
exec 4>"$state/console"

polls() { grep -c '^31 ' "$log" 2>/dev/null; }
now() { date +%s%N; }
# Waits until the log holds at least $1 history requests.
wait_polls() {
    local deadline=$((SECONDS + 60))
    while [ "$(polls)" -lt "$1" ]; do
        [ $SECONDS -lt $deadline ] || { echo "the monitor stopped polling" >&2; exit 1; }
        sleep 0.005
    done
}
wait_polls 1
monitor=$(awk '$1 == 31 {print $2; exit}' "$log")

# Evaluates a Tcl script in the monitor; prints its result.
send() {
    local answer
    answer=$(timeout 120 "$bin/interp_host" send "$monitor" "$1")
    case $answer in
        "0 0 "*) echo "${answer#0 0 }" ;;
        *) echo "remote command failed: $answer" >&2; exit 1 ;;
    esac
}

# Procedures for the monitor. The windows and procedures of the display are
# those of toolkit/operators/statistics.tcl; the agent's command is Zorvane.
send "$(cat <<'TCL'
# Graph/element pairs of every element the display shows.
proc pb_elements {} {
    set pairs {}
    foreach w [lsort [winfo children .]] {
        if {[string match .graph* $w]} {
            foreach e [$w.g element names] {lappend pairs $w.g $e}
        }
    }
    return $pairs
}
proc pb_points {} {
    expr {[llength [.graph0_min.g element cget min -data]] / 2}
}
# Cuts every element to its first n points, or extends it to n points
# (x going on in steps of 10, y repeated).
proc pb_resize {n} {
    foreach {g e} [pb_elements] {
        set d [lrange [$g element cget $e -data] 0 [expr {2 * $n - 1}]]
        lassign [lrange [concat 0 0.5 $d] end-1 end] x y
        for {set k 1} {[llength $d] < 2 * $n} {incr k} {
            lappend d [expr {$x + 10.0 * $k}] $y
        }
        $g element configure $e -data $d
    }
}

# In the cycle. ::pb_acc collects the times of one poll: e0/e1 the execute
# step, c0 and g0 the first set_counter and graph_evaluation calls (a poll
# makes all its set_counter calls first), s1 the end of the schedule step,
# z/a/b idle markers before the entries' redraws, between them and the
# graphs', and after both; cget/configure add up the graph widgets' calls.
# Each execute step closes the record of the poll before.
proc pb_cycle_on {agent} {
    set ::pb_polls {}
    array unset ::pb_acc
    # The display's procedures, with a first line that marks their first
    # call in a poll.
    foreach {proc mark} {set_counter c0 graph_evaluation g0} {
        set ::pb_body($proc) [info body $proc]
        proc $proc [info args $proc] "if {\$id == 0} {pb_first $mark}\n$::pb_body($proc)"
    }
    foreach {g e} [pb_elements] {set graphs($g) 1}
    set ::pb_graphs [array names graphs]
    foreach g $::pb_graphs {
        rename $g pb_real$g
        interp alias {} $g {} pb_widget pb_real$g
    }
    trace add execution $agent {enter leave} pb_step
}
proc pb_first {mark} {
    set ::pb_acc($mark) [clock microseconds]
    if {$mark eq "g0"} {after idle {set ::pb_acc(a) [clock microseconds]}}
}
proc pb_widget {real args} {
    set t0 [clock microseconds]
    set result [$real {*}$args]
    set t [expr {[clock microseconds] - $t0}]
    switch -- [lindex $args 1] {
        cget {incr ::pb_acc(cget) $t}
        configure {incr ::pb_acc(configure) $t}
    }
    return $result
}
proc pb_step {cmd args} {
    set now [clock microseconds]
    switch -- [lindex $cmd 1][lindex $args end] {
        executeenter {
            if {[llength [array names ::pb_acc]] == 10} {  ;# all times taken
                lappend ::pb_polls [list {*}[array get ::pb_acc] next $now]
            }
            array unset ::pb_acc
            array set ::pb_acc [list e0 $now cget 0 configure 0]
            after idle {set ::pb_acc(z) [clock microseconds]}
        }
        executeleave {set ::pb_acc(e1) $now}
        scheduleleave {
            set ::pb_acc(s1) $now
            after idle {set ::pb_acc(b) [clock microseconds]}
        }
    }
}
# Puts the display back as it was and returns the means per poll, µs.
proc pb_cycle_off {agent} {
    trace remove execution $agent {enter leave} pb_step
    foreach g $::pb_graphs {
        interp alias {} $g {}
        rename pb_real$g $g
    }
    foreach proc {set_counter graph_evaluation} {
        proc $proc [info args $proc] $::pb_body($proc)
    }
    set parts {exec round_trip counter graph cget configure counter_idle graph_idle loop interval}
    foreach part $parts {set sum($part) 0.0}
    foreach poll $::pb_polls {
        array set p $poll
        set t(exec) [expr {$p(e1) - $p(e0)}]
        set t(round_trip) [expr {$p(c0) - $p(e0)}]
        set t(counter) [expr {$p(g0) - $p(c0)}]
        set t(graph) [expr {$p(e1) - $p(g0)}]
        set t(cget) $p(cget)
        set t(configure) $p(configure)
        set t(counter_idle) [expr {$p(a) - $p(z)}]
        set t(graph_idle) [expr {$p(b) - $p(a)}]
        set t(interval) [expr {$p(next) - $p(e0)}]
        set t(loop) [expr {$t(interval) - $t(exec) - ($p(b) - $p(z))}]
        foreach part $parts {set sum($part) [expr {$sum($part) + $t($part)}]}
    }
    set n [llength $::pb_polls]
    set r(c_polls) $n
    set r(elements) [expr {[llength [pb_elements]] / 2}]
    set r(counters) [llength [winfo children .statistics.f.v]]
    foreach part $parts {set r(c_$part) [expr {$n ? $sum($part) / $n : 0}]}
    array get r
}

TCL
)" >/dev/null

# Prints the µs per poll over the next $1 polls, from the log; the window
# starts at a poll, so that no part of an interval is lost.
interval() {
    local c0 c1 t0 t1
    c0=$(polls)
    wait_polls $((c0 + 1))
    t0=$(now)
    c0=$(polls)
    wait_polls $((c0 + $1))
    t1=$(now)
    c1=$(polls)
    echo $(( (t1 - t0) / 1000 / (c1 - c0) ))
}

# Measures at n points, in windows of k polls: the interval (median of
# reps windows), the cycle (the window of median interval among reps more,
# with its own interval from the log). Every window starts from n points.
# Prints one line of name/value pairs.
measure() {
    local n=$1 k=$2 reps=$3 i plain=() cycles=() cycle
    for ((i = 0; i < reps; i++)); do
        send "pb_resize $n" >/dev/null
        plain+=("$(interval "$k")") || exit 1
        send "pb_resize $n; pb_cycle_on Zorvane" >/dev/null
        cycle=$(interval "$k") || exit 1
        cycles+=("$(send "pb_cycle_off Zorvane") cycled $cycle") || exit 1
    done
    cycle=$(printf '%s\n' "${cycles[@]}" |
        awk '{for (i = 1; i < NF; i += 2) if ($i == "c_interval") print $(i + 1), $0}' |
        sort -n | sed -n "$(( (reps + 1) / 2 ))p" | cut -d' ' -f2-)
    echo "points $((n + k / 2)) plain $(printf '%s\n' "${plain[@]}" | sort -n |
        sed -n "$(( (reps + 1) / 2 ))p") $cycle"
}

start=$(measure 0 100 5) || exit 1
# About 1,000 polls from the start, the graphs grown naturally.
send "pb_resize 0" >/dev/null
until points=$(send pb_points) || exit 1; [ "$points" -ge 1000 ]; do sleep 0.5; done
mid=$(measure 1000 50 5) || exit 1
late=$(measure 4500 20 3) || exit 1

awk -v m1="$start" -v m2="$mid" -v m3="$late" '
function load(c, text,   w, n, i) {
    n = split(text, w, " ")
    for (i = 1; i < n; i += 2) p[c, w[i]] = w[i + 1]
    in_[c, 1] = p[c, "c_configure"]
    in_[c, 2] = p[c, "c_counter_idle"]
    in_[c, 4] = p[c, "c_counter"]
    in_[c, 5] = p[c, "c_cget"]
    in_[c, 6] = p[c, "c_graph"] - p[c, "c_configure"] - p[c, "c_cget"]
    in_[c, 3] = in_[c, 4] + in_[c, 5] + in_[c, 6]
    in_[c, 7] = p[c, "c_graph_idle"]
    in_[c, 8] = p[c, "c_round_trip"]
    in_[c, 9] = p[c, "c_loop"]
    in_[c, 10] = p[c, "c_interval"]
}
BEGIN {
    load(1, m1); load(2, m2); load(3, m3)
    name[1] = "BLT parses the rewritten -data (" p[1, "elements"] " elements)"
    name[2] = "redraw of the " p[1, "counters"] " counter entries"
    name[3] = "other Tcl of the display"
    name[4] = "  set_counter x " p[1, "counters"]
    name[5] = "  element cget -data x " p[1, "elements"]
    name[6] = "  rest of graph_evaluation"
    name[7] = "layout of the withdrawn graphs"
    name[8] = "PVM round trip with decoding"
    name[9] = "event loop (timers, 1 ms pause)"
    name[10] = "one poll"
    for (c = 1; c <= 3; c++) {
        printf "at %d points: %d µs a poll (%.1f polls/s); while traced: %d µs a poll, %d polls\n",
            p[c, "points"], p[c, "plain"], 1e6 / p[c, "plain"], p[c, "cycled"], p[c, "c_polls"]
        for (r = 1; r <= 10; r++)
            printf "  %-44s %8.0f µs %5.1f%%\n", name[r], in_[c, r], 100 * in_[c, r] / (in_[c, 10] ? in_[c, 10] : 1)
        printf "\n"
    }
    # Least squares of the interval over the points shown.
    for (c = 1; c <= 3; c++) { mx += p[c, "points"] / 3; my += p[c, "plain"] / 3 }
    for (c = 1; c <= 3; c++) {
        sxy += (p[c, "points"] - mx) * (p[c, "plain"] - my)
        sxx += (p[c, "points"] - mx) ^ 2
    }
    printf "the interval grows by %.1f µs per point shown\n", sxy / sxx
}'
