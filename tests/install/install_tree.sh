#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR under /usr, as the package does, and runs the
# installed programs from there with the build and source trees out of reach: in a mount
# namespace of their own both are covered by empty folders (where the namespace cannot be
# made, the library a program loads is checked by the loader's trace instead). The tool makes
# a demo plant and renders it to PDF in English (the catalogs come with the install), the
# host opens the report window on the offscreen platform and saves a screenshot.
# Arguments: BUILD_DIR SOURCE_DIR LIBDIR VERSION
set -euo pipefail
build="$1" source="$2" libdir="$3" version="$4"
work="$(mktemp -d "${TMPDIR:-/tmp}/norva-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
root="$work/root"
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }

library="usr/$libdir/norva/libnorva_desossa.so"
for file in usr/bin/norva-desossa usr/bin/norva-host "$library" usr/include/norva/host_api.h \
  usr/share/man/man1/norva-desossa.1.gz usr/share/man/man1/norva-host.1.gz \
  usr/share/doc/norva-desossa/README.md usr/share/doc/norva-desossa/CHANGELOG.md \
  usr/share/doc/norva-desossa/LICENSE; do
  [ -s "$root/$file" ] || fail "$file not installed"
done
# The man pages are the programs' help: the options, and every command of the tool.
zcat "$root/usr/share/man/man1/norva-desossa.1.gz" >"$work/tool.1"
zcat "$root/usr/share/man/man1/norva-host.1.gz" >"$work/host.1"
grep -q '^\.TH NORVA-DESOSSA "1"' "$work/tool.1" || fail "norva-desossa.1 has no title line"
for command in make-demo info copy query render trend trace; do
  grep -q "^\.SS $command\$" "$work/tool.1" || fail "norva-desossa.1 lacks the command $command"
done
grep -q 'screenshot' "$work/host.1" || fail "norva-host.1 lacks --screenshot"
grep -q "$version" "$work/host.1" || fail "norva-host.1 lacks the version $version"

# Nothing installed points into the build or source tree: no RUNPATH, no compiled-in path
# the programs would follow (the host's build-tree fallback is only for the build's own
# program, which lives there).
for elf in usr/bin/norva-desossa usr/bin/norva-host "$library"; do
  readelf -d "$root/$elf" >"$work/dynamic"
  if grep -E 'R(UN)?PATH' "$work/dynamic" | grep -qF -e "$build" -e "$source"; then
    fail "$elf has a run path into the build tree: $(grep PATH "$work/dynamic")"
  fi
done

# The checks that run the installed programs; $1 is where they may not reach.
cat >"$work/run.sh" <<'INNER'
set -euo pipefail
root="$1" library="$2" version="$3" work="$4"
fail() { echo "FAIL: $*"; exit 1; }
export PATH=/usr/bin:/bin LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen HOME="$work"
bin="$root/usr/bin"
for elf in "$bin/norva-desossa" "$bin/norva-host" "$root/$library"; do
  ldd "$elf" >"$work/ldd"
  if grep -q 'not found' "$work/ldd"; then cat "$work/ldd"; fail "$elf: a library not found"; fi
done
"$bin/norva-host" --version >"$work/version" || fail "norva-host --version"
grep -qx "norva-host (Norva Rendimento Desossa) $version" "$work/version" ||
  fail "norva-host --version: $(cat "$work/version")"
"$bin/norva-desossa" make-demo "$work/plant" --scale 0.2 >"$work/demo.log" 2>&1 ||
  { cat "$work/demo.log"; fail "make-demo"; }
"$bin/norva-desossa" render --db "$work/plant" --company 1 --from 2026-11-01 --to 2026-11-30 \
  --language 3 --user Tester -o "$work/report.pdf" >"$work/render.log" 2>&1 ||
  { cat "$work/render.log"; fail "render"; }
pdftotext "$work/report.pdf" "$work/report.txt"
for caption in "Deboning Yield" "Raw material"; do
  grep -qi "$caption" "$work/report.txt" || fail "the English report lacks '$caption'"
done
pdfinfo "$work/report.pdf" >"$work/info"
grep -q "^Creator: *Norva Rendimento Desossa $version\$" "$work/info" ||
  fail "the PDF's creator: $(grep Creator "$work/info")"
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" \
  "$bin/norva-host" --db "$work/plant" --screenshot "$work/window.png" >"$work/host.log" 2>&1 ||
  { cat "$work/host.log"; fail "norva-host --screenshot"; }
[ "$(head -c 8 "$work/window.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the screenshot is not a PNG"
grep -h 'file=.*libnorva_desossa\.so' "$work"/loader.* >"$work/loaded" || true
grep -q "file=$root/$library " "$work/loaded" ||
  fail "norva-host did not load the installed library: $(cat "$work/loaded")"
INNER

if unshare --mount true 2>"$work/unshare.log"; then
  unshare --mount bash -c '
    mount -t tmpfs norva-out-of-reach "$1" && mount -t tmpfs norva-out-of-reach "$2" &&
      exec env -i bash "$3/run.sh" "$4" "$5" "$6" "$3"' \
    bash "$build" "$source" "$work" "$root" "$library" "$version"
else
  echo "no mount namespace ($(cat "$work/unshare.log")): the loader's trace checks the library"
  env -i bash "$work/run.sh" "$root" "$library" "$version" "$work"
fi
echo "installed tree runs on its own"
