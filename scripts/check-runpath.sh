#!/bin/sh
# Fails when a program built into FOLDER has a library search path (RPATH or RUNPATH) with an
# empty, relative or build-folder entry: each would let a library in the working folder or the
# build tree be loaded in place of the system's.
# usage: scripts/check-runpath.sh FOLDER
set -eu
folder=$1
found=0
bad=0
for file in $(find "$folder" -type f -perm -u+x ! -name '*.so*' ! -path '*/CMakeFiles/*'); do
  head -c 4 "$file" | grep -q 'ELF' || continue
  found=$((found + 1))
  paths=$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
  [ -n "$paths" ] || continue
  # awk keeps the empty entries that a split by the shell would lose ("a::b").
  if printf '%s\n' "$paths" | awk -F: '{ for (i = 1; i <= NF; ++i) if ($i !~ /^\/(usr|lib)/) bad = 1 } END { exit !bad }'; then
    echo "$file: library search path [$paths] has an empty, relative or private entry"
    bad=1
  fi
done
[ "$found" -gt 0 ] || { echo "no programs found in $folder"; exit 1; }
[ "$bad" -eq 0 ] || exit 1
echo "$found programs, none with a search path of their own"
