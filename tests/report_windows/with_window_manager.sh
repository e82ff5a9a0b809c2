#!/usr/bin/env bash
# Runs a test on a private X server with a window manager, as a desktop user meets the windows.
# Without Xvfb or openbox the test still runs and skips, told why in NORVA_TEST_NO_WM.
set -u
if ! command -v xvfb-run >/dev/null || ! command -v openbox >/dev/null; then
  NORVA_TEST_NO_WM="xvfb-run or openbox is not installed (scripts/bootstrap installs them)" \
    QT_QPA_PLATFORM=offscreen exec "$@"
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/norva-wm.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export NORVA_WM_SCRATCH="$scratch"
# The window manager says it is up through its start-up command; the test runs only then.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox --sm-disable --startup "touch $NORVA_WM_SCRATCH/ready" &
  wm=$!
  for _ in $(seq 100); do [ -e "$NORVA_WM_SCRATCH/ready" ] && break; sleep 0.1; done
  if [ ! -e "$NORVA_WM_SCRATCH/ready" ]; then
    export NORVA_TEST_NO_WM="openbox did not start on the X server"
  fi
  QT_QPA_PLATFORM=xcb "$@"
  status=$?
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  exit $status
' bash "$@"
