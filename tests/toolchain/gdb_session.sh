#!/bin/sh
# Debugs the debuggee through oslibc-gdb in batch mode and checks what gdb
# printed, in order.  Arguments: the launcher, hostkernel, the gdb commands
# file and the debuggee.  Status 77 (skipped) without gdb.
launcher=$1
export OSLIBC_HOSTKERNEL=$2
export OSLIBC_GDB_SCRIPT=$3
program=$4

command -v gdb >/dev/null 2>&1 || { echo "gdb is not installed"; exit 77; }

failed=0
report() {
    printf 'FAIL %s\n' "$1"
    failed=1
}

# Each text must come after the one before it.
expect_in_order() {
    rest=$output
    for text in "$@"; do
        case $rest in
            *"$text"*) rest=${rest#*"$text"} ;;
            *) report "missing, in this order: $text" ;;
        esac
    done
}

output=$("$launcher" -nx -batch \
    -ex bt \
    -ex next \
    -ex next \
    -ex 'break inner' \
    -ex continue \
    -ex bt \
    -ex 'delete' \
    -ex continue \
    -- "$program" one two 2>&1)
status=$?
[ "$status" -eq 0 ] || report "gdb ended with status $status"

# Stopped at the program's own main, with its arguments; then over the
# first call of outer with next, whose output comes only with the second
# next; then at the breakpoint in inner, called from outer, called from
# main; then to the end.
expect_in_order \
    "main (argc=3" "debuggee.cpp:16" \
    "#0  main (argc=3" "debuggee.cpp:16" \
    "17	    printf(\"first %d\\n\", first);" \
    "first 41" \
    "18	    int second = outer(first);" \
    "Breakpoint 3, inner (x=41) at" \
    "#0  inner (x=41) at" "debuggee.cpp:5" \
    "#1  " " in outer (x=41) at" "debuggee.cpp:9" \
    "#2  " " in main (argc=3" "debuggee.cpp:18" \
    "second 497" \
    "exited normally"
case $output in
    *"main.cpp"* | *"hk::"* | *SIGSYS*) report "hostkernel's own code or its signals showed" ;;
esac
# Backtraces end at the program's entry, with no frames past it.
expect_in_order "#1  " " in _start () at" "#3  " " in _start () at"
case $output in
    *"#4  "*) report "a backtrace went on past _start" ;;
esac

# Wrong uses: one line, a non-zero status, and gdb never starts.
for args in "" "-batch $program" "/nonexistent/program"; do
    # shellcheck disable=SC2086
    message=$("$launcher" $args 2>&1 </dev/null)
    wrong=$?
    lines=$(printf '%s\n' "$message" | wc -l)
    [ "$wrong" -ne 0 ] || report "'$args' ended with status 0"
    [ "$lines" -eq 1 ] || report "'$args' printed $lines lines"
    case $message in
        "oslibc-gdb: "*) ;;
        *) report "'$args' printed: $message" ;;
    esac
done

if [ "$failed" -ne 0 ]; then
    printf -- '--- gdb output\n%s\n' "$output"
    exit 1
fi
echo "gdb session as expected"
