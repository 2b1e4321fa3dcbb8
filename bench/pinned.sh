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
