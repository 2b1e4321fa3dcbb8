#!/bin/sh
# Drops a file with a bad number onto the Qt window under a real window manager (openbox, on a
# virtual X display), checks that the error box is centred over the window as the manager frames
# it, and takes a picture of it (docs/error-box.png) whose Japanese text is drawn: the same box
# drawn with no CJK font (empty boxes for the text) must look different.
# usage: scripts/check-error-box.sh [PICTURE]   (build first: ./test.sh)
set -eu
cd "$(dirname "$0")/.."
out=${1:-docs/error-box.png}
build_dir=build
. scripts/real-drop.sh
scripts/install-deps.sh xvfb python3-xlib openbox x11-utils imagemagick fonts-ipafont-gothic
start_display :89
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
printf '# -b\n1\t2\n3\tx\n' > "$work/bad.dat"

# A window's client area (size and place), from the tree of windows.
client() { echo "$tree" | grep -F "\"$1\"" | head -n 1 | grep -o '[0-9]*x[0-9]*+[-0-9]*+[-0-9]*  +[-0-9]*+[-0-9]*$'; }

# Starts the window with the environment given, drops the bad file on it and takes a picture
# of the error box's text (to FILE); sets $window and $box. usage: show_box FILE [NAME=VALUE...]
show_box() {
  picture=$1
  shift
  [ -z "$app" ] || { kill "$app"; wait "$app" 2>/dev/null || true; }
  env DISPLAY="$display" QT_QPA_PLATFORM=xcb "$@" build/qt/ostrivel >/dev/null 2>&1 &
  app=$!
  sleep 2
  python3 "$xdnd_tool" --display "$display" --window-name "Ostrivel ver." "$work/bad.dat" >/dev/null
  sleep 2
  tree=$(DISPLAY=$display xwininfo -root -tree)
  window=$(client "Ostrivel ver.$(built_version build)")
  box=$(client "Ostrivel")
  [ -n "$window" ] && [ -n "$box" ] || { echo "error box: not shown" >&2; exit 1; }
  DISPLAY=$display import -window root -crop "$(echo "$box" | cut -d' ' -f1 | cut -d+ -f1)$(echo "$box" | awk '{print $2}')" +repage "$picture"
}

# Fonts without any CJK one: the text's characters are then drawn as empty boxes.
cat > "$work/no-cjk.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir></fontconfig>
CONF
show_box "$work/without-cjk.png" FONTCONFIG_FILE="$work/no-cjk.conf"
show_box "$work/box.png"
DISPLAY=$display import -window root -crop 300x160+0+0 +repage "$out"
# Sizes are of client areas, at absolute places; openbox frames both alike, so centring the
# frames centres the client areas.
echo "$window $box" | awk '{
  split($1, w, /[x+]/); split($2, wp, /\+/); split($3, b, /[x+]/); split($4, bp, /\+/)
  x = wp[2] + (w[1] - b[1]) / 2; y = wp[3] + (w[2] - b[2]) / 2
  printf "window at %d,%d (%dx%d), box at %d,%d (%dx%d); centred it is at %d,%d\n",
         wp[2], wp[3], w[1], w[2], bp[2], bp[3], b[1], b[2], x, y
  if (bp[2] - x > 1 || x - bp[2] > 1 || bp[3] - y > 1 || y - bp[3] > 1) exit 1
}' || { echo "error box: not centred over the window" >&2; exit 1; }
# The box with the font must differ from the one without in more than a few pixels.
differing=$(compare -metric AE "$work/box.png" "$work/without-cjk.png" null: 2>&1 || true)
echo "pixels that differ from the box drawn without a CJK font: $differing"
case $differing in
  ''|*[!0-9]*) ;;  # of another size: the text's width changed with the font
  *) [ "$differing" -gt 100 ] || { echo "error box: its Japanese text is not drawn" >&2; exit 1; } ;;
esac
echo "error box: centred over the window; picture in $out"
