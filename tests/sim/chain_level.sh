#!/usr/bin/env bash
# Writes a level with a chain of N TrapRelayRepeat posts ("repeat=1") that a
# lever's "TurnOn" goes down inside one delivery, N relays deep, to a beacon,
# and the expectation that it arrives there.
# Usage: chain_level.sh N > LEVEL.toml
set -euo pipefail
posts=${1:?usage: chain_level.sh N}
echo "# A chain of $posts posts, each relaying \"TurnOn\" at once to the next."
echo 'seed = 1'
echo
echo '[[object]]'
echo 'name = "Lever"'
for ((i = 1; i <= posts; i++)); do
  printf '\n[[object]]\nname = "Post%d"\nscripts = ["TrapRelayRepeat"]\nnote = "repeat=1"\n' "$i"
done
printf '\n[[object]]\nname = "Beacon"\n'
for ((i = 1; i < posts; i++)); do
  printf '\n[[link]]\nflavor = "ControlDevice"\nfrom = "Post%d"\nto = "Post%d"\n' "$i" $((i + 1))
done
printf '\n[[link]]\nflavor = "ControlDevice"\nfrom = "Post%d"\nto = "Beacon"\n' "$posts"
printf '\n[[step]]\nat = "1s"\nsend = "TurnOn"\nfrom = "Lever"\nto = "Post1"\n'
printf '\n[[expect]]\nmessage = "TurnOn"\nfrom = "Post%d"\nto = "Beacon"\nat = "1s"\n' "$posts"
printf '\n[[expect]]\ndebug = ""\nnever = true\n'
