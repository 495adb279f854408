#!/usr/bin/env bash
# The game's libraries link no window, GL or ImGui symbol: only the game executable, through the
# front end, does. Fails naming each library and symbol that crosses.
set -u
status=0
for lib in "$@"; do
  if [ ! -f "$lib" ]; then echo "missing library: $lib"; status=1; continue; fi
  # Mangled names carry no blanks, so the last field is the whole name.
  hits=$(nm "$lib" 2>/dev/null | awk 'NF >= 2 { print $NF }' | grep -E '^(SDL_|gl[A-Z]|egl[A-Z])|ImGui|ImDraw|ImFont' | sort -u || true)
  if [ -n "$hits" ]; then
    echo "$lib links front-end symbols:"
    echo "$hits" | head -20
    status=1
  fi
done
[ $status -eq 0 ] && echo "no window, GL or ImGui symbol in the game's libraries"
exit $status
