#!/usr/bin/env bash
# Which folder of src/ may include which, lowest layer first. An include not allowed here fails.
#
#   platform/   the engine: platform/ only (and the libraries it wraps)
#   core/       the base of the game (vocabulary, catalogs, ledger, save format and save system):
#               core/ and platform/ only
#   production/ workers/ buildings/ extensions/ progression/ construction/ market/ ui/ engagement/
#   world/      the subsystems: platform/, core/ and one another; never colony/, content/, app/
#   colony/     what sees the whole colony at once (its save and restore, the capacities its
#               buildings give): platform/, core/ and every subsystem; never content/ or app/
#   content/    builds the scenes from data/: everything above, never app/
#   desktop/    the front end: platform/ only, no game header, and no game folder includes it
#   app/        the executables: anything
#
# Besides, the game folders (core/ to colony/) reach the machine only through platform/: no window,
# GL, ImGui, navigation-mesh, HTTP or file-system header may appear there.
set -u
src=${1:?source folder}
status=0
subsystems="production workers buildings extensions progression construction market ui engagement world"
game="core $subsystems colony"

# Prints the includes under folder $1 that name one of the folders in $2 (a list of words).
crossing() {
  local folder=$1 names=${2// /|}
  [ -d "$src/$folder" ] || return 0
  grep -nE "#\s*include\s*[<\"]($names)/" -r "$src/$folder" || true
}
report() {
  if [ -n "$1" ]; then echo "$1"; status=1; fi
}

for f in $game; do
  [ -d "$src/$f" ] || continue
  report "$(grep -nE '#\s*include\s*[<"](SDL|GL/|GLES|imgui|Recast|Detour|DetourCrowd|curl/|filesystem|fstream|cstdio|stdio\.h|unistd\.h|fcntl\.h|sys/|dirent\.h|nlohmann)' -r "$src/$f" || true)"
done
report "$(crossing platform "$game content app desktop")"
report "$(crossing core "$subsystems colony content app desktop")"
for f in $subsystems; do report "$(crossing "$f" "colony content app desktop")"; done
report "$(crossing colony "content app desktop")"
report "$(crossing content "app desktop")"
report "$(crossing desktop "$game content app")"
[ $status -eq 0 ] && echo "layering: clean"
exit $status
