#!/usr/bin/env bash
# Writes the tree, a level of 4,371 lanes for the timeline page's test and
# the picture of it folded in docs/levels.md (too big to keep as a file): a
# switchboard relays "TurnOn" to 16 wings, each wing to its 16 halls and
# each hall to its 16 lamps, named Wing3, Wing3.Hall12, Wing3.Hall12.Lamp5
# and of the archetypes RootRelay, WingRelay, HallRelay and Lamp. The switchboard is
# thrown at 1s and wing 3 once more at 2s; the game is saved and reloaded
# at 3s.
# Usage: tree-level.sh > tree.toml
set -euo pipefail
relay() { printf '[[object]]\nname = "%s"\narchetype = "%s"\nscripts = ["TrapRelayRepeat"]\nnote = "repeat=1"\n\n' "$1" "$2"; }
link() { printf '[[link]]\nflavor = "ControlDevice"\nfrom = "%s"\nto = "%s"\n\n' "$1" "$2"; }
{
  printf 'until = "4s"\n\n[[object]]\nname = "Player"\n\n[[object]]\nname = "MasterSwitch"\n\n'
  relay Switchboard RootRelay
  for w in $(seq 16); do
    relay "Wing$w" WingRelay
    for h in $(seq 16); do
      relay "Wing$w.Hall$h" HallRelay
      for l in $(seq 16); do printf '[[object]]\nname = "Wing%s.Hall%s.Lamp%s"\narchetype = "Lamp"\n\n' "$w" "$h" "$l"; done
    done
  done
  for w in $(seq 16); do
    link Switchboard "Wing$w"
    for h in $(seq 16); do
      link "Wing$w" "Wing$w.Hall$h"
      for l in $(seq 16); do link "Wing$w.Hall$h" "Wing$w.Hall$h.Lamp$l"; done
    done
  done
  printf '[[step]]\nat = "0s"\nsim = "start"\n\n'
  printf '[[step]]\nat = "1s"\nsend = "TurnOn"\nfrom = "MasterSwitch"\nto = "Switchboard"\n\n'
  printf '[[step]]\nat = "2s"\nsend = "TurnOn"\nfrom = "MasterSwitch"\nto = "Wing3"\n\n'
  printf '[[step]]\nat = "3s"\nsave_reload = true\n\n'
  printf '[[expect]]\nmessage = "TurnOn"\nfrom = "Wing16.Hall16"\nto = "Wing16.Hall16.Lamp16"\nat = "1s"\n\n'
  printf '[[expect]]\nmessage = "TurnOn"\nfrom = "Wing3.Hall1"\nto = "Wing3.Hall1.Lamp1"\ncount = 2\n'
}
