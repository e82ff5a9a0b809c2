#!/usr/bin/env bash
# Copies the demo plant to the test server and back and compares the report data of every
# kind: the copy loses nothing. Also: a plant is not copied over another without --force,
# and no output shows the password of the connection text. Skips (77) without a server.
set -euo pipefail
tool="$1"
if [ -z "${NORVA_TEST_PG:-}" ]; then
  echo "skipped: no database server (run under scripts/with-postgres)"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
admin="$NORVA_TEST_PG"
db="norva_copy$$"
psql "$admin" -qAt -c "CREATE DATABASE $db"
trap 'psql "$admin" -qAt -c "DROP DATABASE IF EXISTS $db" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
# A password in the text that trust authentication ignores: it must appear nowhere.
server="$NORVA_TEST_PG dbname=$db password=segredo-de-teste"

"$tool" make-demo "$work/a" --scale 0.3 >/dev/null
"$tool" copy "$work/a" "$server" >"$work/log" 2>&1
"$tool" copy "$server" "$work/b" >>"$work/log" 2>&1
if "$tool" copy "$work/a" "$server" >>"$work/log" 2>&1; then
  echo "FAIL: copy over a server plant without --force succeeded"; exit 1
fi
if "$tool" make-demo "$server" --scale 0.01 >>"$work/log" 2>&1; then
  echo "FAIL: make-demo over a server plant without --force succeeded"; exit 1
fi
[ "$(grep -c "já contém uma planta" "$work/log")" -eq 2 ] || { echo "FAIL: no refusal message"; cat "$work/log"; exit 1; }
"$tool" copy "$work/a" "$server" --force >>"$work/log" 2>&1
"$tool" info "$server" >>"$work/log" 2>&1
if grep -q "segredo-de-teste" "$work/log"; then
  echo "FAIL: the password was shown"; exit 1
fi

status=0
for kind in main production contract; do
  args=(--company 1 --from 2026-11-01 --to 2026-11-30 "$kind")
  "$tool" query --db "$work/a" "${args[@]}" >"$work/a-$kind.csv"
  "$tool" query --db "$work/b" "${args[@]}" >"$work/b-$kind.csv"
  if ! /usr/bin/python3 - "$work/a-$kind.csv" "$work/b-$kind.csv" <<'PY'
import csv, sys
a = list(csv.reader(open(sys.argv[1], encoding="utf-8")))
b = list(csv.reader(open(sys.argv[2], encoding="utf-8")))
def same(x, y):
    if x == y:
        return True
    try:
        fx, fy = float(x), float(y)
    except ValueError:
        return False
    return abs(fx - fy) <= 1e-9 * max(abs(fx), abs(fy))
bad = [(i, j) for i, (ra, rb) in enumerate(zip(a, b)) for j, (x, y) in enumerate(zip(ra, rb))
       if not same(x, y)]
if len(a) != len(b) or len(a) < 2 or bad:
    print("rows", len(a), len(b), "first differences", bad[:5])
    sys.exit(1)
PY
  then
    echo "FAIL: $kind differs after the round trip"; status=1
  else
    echo "ok: $kind ($(($(wc -l <"$work/a-$kind.csv") - 1)) rows)"
  fi
done
exit $status
