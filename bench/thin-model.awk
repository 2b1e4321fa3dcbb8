# A plain model of the thinning, for checking large well-formed files: headers "# -b" and
# points "x TAB y" (CR dropped). usage: awk -v ratio=N -f bench/thin-model.awk FILE
BEGIN { counter = 0; place = 3; pending = "" }
{
  sub(/\r$/, "")
  if ($0 == "# -b") {
    printf "%s# -b\r\n", pending
    pending = ""; place = 1
    next
  }
  if (index($0, "\t") == 0) next
  n = split($0, field, "\t")
  point = field[n - 1] "\t" field[n] "\r\n"
  if (place == 1) {
    printf "%s", point
  } else {
    pending = point
    if (place > 2) {
      if (counter == ratio - 1) { printf "%s", point; counter = 0 } else counter++
    }
  }
  place++
}
END { printf "%s", pending }
