# Statistics window of the memory monitor.
#
# .statistics shows one label and one entry per message counter of the
# memory and, per evaluation, a group of buttons that open its three graph
# windows (all values, minimum, maximum). The graph windows exist from the
# start, withdrawn, and collect points even while hidden. The windows are
# built once: a window manager's close withdraws a graph window, and on
# .statistics, the program's main window, it ends the program.

# Builds the statistics window and the withdrawn graph windows, once.
# ev_names is a Tcl list: element $i names evaluation $i.
proc build_statistics {counters evaluations ev_names} {
    if {[winfo exists .statistics]} {
        puts stderr "window .statistics exists"
        return
    }
    puts stderr "creating window .statistics"

    toplevel .statistics
    wm protocol .statistics WM_DELETE_WINDOW exit
    frame .statistics.f
    frame .statistics.f.n
    frame .statistics.f.v
    frame .statistics.f.b

    for {set i 0} {$i < $counters} {incr i} {
        label .statistics.f.n.$i -text "Counter $i"
        entry .statistics.f.v.$i -relief sunken -width 6
        pack .statistics.f.n.$i -side top -fill both -expand 1
        pack .statistics.f.v.$i -side top -fill both -expand 1
    }
    pack .statistics.f.n -side left -fill both -expand 1
    pack .statistics.f.v -side left -fill both -expand 1

    for {set i 0} {$i < $evaluations} {incr i} {
        set name [lindex $ev_names $i]
        set all .graph${i}_all
        set min .graph${i}_min
        set max .graph${i}_max

        set group .statistics.f.b.g$i
        frame $group -relief groove -borderwidth 2
        label $group.l -text "Graph for $name" -relief groove
        button $group.a -text All -command [list buildGraph $all]
        button $group.min -text Minimum -command [list buildGraph $min]
        button $group.max -text Maximum -command [list buildGraph $max]
        pack $group.l -side top
        pack $group.a $group.max $group.min -side top -padx 4 -pady 4
        pack $group -side top -padx 4 -pady 4

        buildGraph $all
        buildGraph $min
        buildGraph $max
        wm withdraw $all
        wm withdraw $min
        wm withdraw $max

        # window, graph title, y-axis title, then element/colour pairs
        # in creation order
        foreach {window title ytitle elements} [list \
                $all $name $name {max blue min green average yellow} \
                $min "Minimum $name" "Minimun $name" {min green} \
                $max "Maximum $name" "Maximum $name" {max blue}] {
            set g $window.g
            graph $g -title $title -relief groove -width 250 -height 250
            $g xaxis configure -title "Solution Created"
            $g yaxis configure -title $ytitle
            foreach {element colour} $elements {
                # BLT 2.5 has no -activecolor: the active colour comes from
                # a pen that draws like the element, in the same colour.
                $g pen create ${element}Active -color $colour -symbol diamond
                $g element create $element -symbol diamond -color $colour \
                    -activepen ${element}Active
                $g element activate $element
            }
        }
        pack $all.g -side top -expand 1 -fill both
        pack $min.g -side top -expand 1 -fill both
        pack $max.g -side top -expand 1 -fill both
    }
    pack .statistics.f.b -side left -fill both -expand 1
    pack .statistics.f -side top -fill both -expand 1
}

# Sets the label text of counter i.
proc set_name {i name} {
    .statistics.f.n.$i configure -text $name
}

# Creates the graph window $name, or brings it (back) into view.
proc buildGraph {name} {
    if {![winfo exists $name]} {
        set close [list wm withdraw $name]
        toplevel $name
        wm protocol $name WM_DELETE_WINDOW $close
        button $name.close -text Close -command $close
        pack $name.close -side bottom -padx 2 -pady 2
        wm minsize $name 250 250
    } else {
        if {[wm state $name] == "normal"} {
            wm iconify $name
        }
        wm deiconify $name
    }
}

# Shows a counter's value in its entry, whole: an entry shows the start of
# its text, so one longer than 6 characters widens the entry to its length
# (-width counts characters as wide as a 0, which the digits are), and a
# shorter one takes it back to 6. The width is set only when it changes:
# setting it at every poll doubles the cost of showing the counters.
proc set_counter {id value} {
    set entry .statistics.f.v.$id
    if {![winfo exists $entry]} {
        puts stderr [format "error: widget %s does not exist" $entry]
        return
    }
    set width [expr {max(6, [string length $value])}]
    if {[$entry cget -width] != $width} {
        $entry configure -width $width
    }
    $entry delete 0 end
    $entry insert 0 $value
}

# Adds the point of one poll to every graph of evaluation id; a poll with
# an infinite value adds nothing. Each point stands alone: one that its
# graph refuses (BLT reads no "nan") or whose graph is gone is left out,
# and the first such failure is the command's error once all are tried.
proc graph_evaluation {id iteration max min average} {
    if {[string match "Inf*" $max] || [string match "Inf*" $min]
            || [string match "Inf*" $average]} {
        return
    }
    set failure {}
    foreach {g element value} [list \
            .graph${id}_all.g min $min \
            .graph${id}_all.g max $max \
            .graph${id}_all.g average $average \
            .graph${id}_min.g min $min \
            .graph${id}_max.g max $max] {
        if {[catch {
            set data [$g element cget $element -data]
            $g element configure $element -data [concat $data [list $iteration $value]]
        } message options] && $failure eq {}} {
            set failure [list $options $message]
        }
    }
    if {$failure ne {}} {
        return -options {*}$failure
    }
}
