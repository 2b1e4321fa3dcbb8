# What both real-drop checks share: the XDND drag source, a drop that waits for its output, and
# the comparison with the CLI's. Sourced by scripts/drop-on-*-window.sh.
# shellcheck shell=sh

# The drag source (a real XDND client, as a file manager is); without it the check is skipped.
xdnd_tool=${OSTRIVEL_XDND_DROP:-../shared/tools/xdnd-drop.py}
if [ ! -f "$xdnd_tool" ]; then
  echo "real drop: skipped, no XDND drag source at $xdnd_tool (set OSTRIVEL_XDND_DROP)"
  exit 0
fi

. scripts/version.sh

# A scratch folder ($work) and a virtual X display ($1, 640x480) for a window to run on, both
# gone when the script ends, with the programs started on it ($app, and $wm when there is one).
start_display() {
  display=$1
  work=$(mktemp -d)
  app='' wm=''
  Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  # shellcheck disable=SC2086  # $app and $wm may be empty
  trap 'kill $app $wm "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
  sleep 1
}

# Drops FILE onto the window titled "Ostrivel ver.VERSION" (of the build in $build_dir) and waits
# for coastline.dat beside it.
# usage: drop_and_wait FILE [xdnd-drop options]
drop_and_wait() {
  file=$1
  shift
  python3 "$xdnd_tool" "$@" --window-name "Ostrivel ver.$(built_version "$build_dir")" --wait 20 \
    "$file"
  for _ in $(seq 100); do
    [ -s "$(dirname "$file")/coastline.dat" ] && break
    sleep 0.1
  done
  sleep 1  # replaced only at the run's end: what is there now is the whole output
}

# Fails unless the dropped file's output equals EXPECTED, which the CLI wrote.
# usage: expect_cli_output FILE EXPECTED WHAT
expect_cli_output() {
  if cmp -s "$(dirname "$1")/coastline.dat" "$2"; then
    echo "real drop on $3: coastline.dat is the same as the CLI's output"
  else
    echo "real drop on $3: coastline.dat differs from the CLI's output" >&2
    exit 1
  fi
}
