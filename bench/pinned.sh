# shellcheck shell=sh
# Sourced by the timing scripts. With OSTRIVEL_BENCH_CPUS set (such as 0,6), every timed command
# runs on those processors only. On a shared machine, processors differ in speed from minute to
# minute, so commands compared side by side should run on the same ones.
pinned() {
  if [ -n "${OSTRIVEL_BENCH_CPUS:-}" ]; then
    taskset -c "$OSTRIVEL_BENCH_CPUS" "$@"
  else
    "$@"
  fi
}

# The line that says which processors made the figures, which differ much from one kind of
# processor to another and, on a shared machine, from one processor to another.
processors_line() {
  echo "processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores${OSTRIVEL_BENCH_CPUS:+, pinned to $OSTRIVEL_BENCH_CPUS}"
}

# Nanoseconds now; the median of numbers on standard input, one a line; nanoseconds as seconds
# with two decimals.
now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { awk -v ns="$1" 'BEGIN { printf "%.2f", ns / 1e9 }'; }

# One timed run of a command, pinned, its output dropped, its standard error in
# $work/stderr.txt and its peak memory (KB) in $work/peak.txt, $work being the caller's work
# folder; prints nanoseconds. Needs time.
# shellcheck disable=SC2154
timed() {
  timed_start=$(now)
  pinned /usr/bin/time -f "%M" -o "$work/peak.txt" "$@" > /dev/null 2> "$work/stderr.txt"
  echo $(($(now) - timed_start))
}
# The peak memory of the last timed run, in MB.
# shellcheck disable=SC2154
peak_megabytes() { echo $(($(cat "$work/peak.txt") / 1024)); }
