#!/usr/bin/env bash
# The game folders reach the machine only through platform/: no window, GL, ImGui, navigation
# mesh, HTTP or file-system header may appear there, and platform/ includes no game header.
# The front end (desktop/) sits beside the game: the game, its content and platform/ include none
# of its headers, and it reads the scene through platform/ alone, never a game header.
set -u
src=${1:?source folder}
status=0
game="core production workers buildings extensions progression construction market ui engagement world"
for f in $game; do
  [ -d "$src/$f" ] || continue
  hits=$(grep -nE '#\s*include\s*[<"](SDL|GL/|GLES|imgui|Recast|Detour|DetourCrowd|curl/|filesystem|fstream|cstdio|stdio\.h|unistd\.h|fcntl\.h|sys/|dirent\.h|nlohmann)' -r "$src/$f" || true)
  if [ -n "$hits" ]; then echo "$hits"; status=1; fi
done
hits=$(grep -nE '#\s*include\s*"(core|production|workers|buildings|extensions|progression|construction|market|ui|engagement|world|content|app)/' -r "$src/platform" || true)
if [ -n "$hits" ]; then echo "$hits"; status=1; fi
for f in $game content platform; do
  [ -d "$src/$f" ] || continue
  hits=$(grep -nE '#\s*include\s*[<"]desktop/' -r "$src/$f" || true)
  if [ -n "$hits" ]; then echo "$hits"; status=1; fi
done
if [ -d "$src/desktop" ]; then
  hits=$(grep -nE '#\s*include\s*"(core|production|workers|buildings|extensions|progression|construction|market|ui|engagement|world|content|app)/' -r "$src/desktop" || true)
  if [ -n "$hits" ]; then echo "$hits"; status=1; fi
fi
[ $status -eq 0 ] && echo "layering: clean"
exit $status
