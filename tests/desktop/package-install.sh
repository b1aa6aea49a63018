#!/bin/sh
# Builds the Debian package of this build, checks it with lintian (no error,
# no warning but the overrides the package carries, explained in the README)
# and for the distribution's hardening, installs it with apt-get the way a
# user would, and runs the installed programs: zodizede-check --version, and
# the window on the offscreen platform, which must come up and stay up.
# The package is removed again afterwards unless it was installed before;
# nothing else on the machine is removed.
# Usage: package-install.sh BUILD_DIR CPACK
set -eu
here=$(dirname "$0")
. "$here/require.sh"
build=$1 cpack=$2

[ "$(id -u)" -eq 0 ] || missing "root (the package is installed with apt-get)"
require_program apt-get apt
require_program dpkg-shlibdeps dpkg-dev
require_program flock util-linux
require_program lintian lintian
require_program readelf binutils

# A package belongs below /usr; one for /usr/local is wrong from the start.
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
[ "$prefix" = /usr ] ||
  missing "a build configured for /usr (scripts/build and scripts/package do; this one is for $prefix)"

fail() { echo "FAILED: $*" >&2; exit 1; }


# One run at a time on a machine: a second one would take the first one's
# package for an earlier install, or remove it under its feet.
exec 9>/run/lock/zodizede-package-test.lock
flock -w 300 9 || fail "another package test held the lock for five minutes"

was_installed=$(dpkg-query -W -f='${db:Status-Abbrev}' zodizede 2>/dev/null || true)
work=$(mktemp -d /tmp/zodizede-package-XXXXXX)
# apt reads the package as its own unprivileged user.
chmod 755 "$work"
app=
cleanup() {
  [ -z "$app" ] || kill -KILL "$app" 2>/dev/null || true
  case $was_installed in
  ii*) echo "zodizede was installed before this test; the freshly built package stays installed" ;;
  *) dpkg-query -W zodizede >/dev/null 2>&1 && dpkg --remove zodizede >/dev/null ;;
  esac
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$build" && "$cpack" -G DEB -B "$work") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
set -- "$work"/zodizede_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { cat "$work/cpack.log"; fail "no single zodizede_*.deb in $work"; }
deb=$1
echo "package: ${deb##*/}"
dpkg-deb --field "$deb" Package Version Architecture Section Depends

# (--show-overrides would count the overridden hints as failures.)
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors or warnings on $deb"; }
cat "$work/lintian.log"

# Hardening, as it shows in the programs: read-only relocations resolved at
# start (relro, now), the stack protector and fortified calls.
mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
for program in zodizede zodizede-check; do
  file=$work/tree/usr/bin/$program
  readelf -lW "$file" | grep -q GNU_RELRO || fail "$program: no relro"
  readelf -dW "$file" | grep -q 'BIND_NOW' || fail "$program: not linked with -z now"
  readelf --dyn-syms -W "$file" | grep -q '__stack_chk_fail' || fail "$program: no stack protector"
  readelf --dyn-syms -W "$file" | grep -v __stack_chk | grep -q '__[a-z0-9_]*_chk@' || fail "$program: no fortified calls"
done
echo "lintian clean; zodizede and zodizede-check hardened"

# --reinstall: the same version may be installed already from an earlier run.
DEBIAN_FRONTEND=noninteractive apt-get install -y --reinstall -o DPkg::Lock::Timeout=120 "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install $deb"; }

bindir=$(dirname "$(dpkg -L zodizede | grep '/bin/zodizede-check$')")
[ -x "$bindir/zodizede-check" ] && [ -x "$bindir/zodizede" ] || fail "the programs are not installed"

version=$(dpkg-deb --field "$deb" Version)
out=$("$bindir/zodizede-check" --version) || fail "zodizede-check --version exited with $?"
echo "$out"
[ "$out" = "zodizede-check (Zodizede) $version" ] || fail "unexpected version line: $out"

# The window: up for two seconds, then ended by SIGTERM and by nothing else.
# It runs in the work directory, so that a log would land there.
(cd "$work" && exec env QT_QPA_PLATFORM=offscreen "$bindir/zodizede") >"$work/app.log" 2>&1 &
app=$!
sleep 2
kill -0 "$app" 2>/dev/null || { wait "$app" || true; cat "$work/app.log"; fail "zodizede ended within two seconds"; }
kill -TERM "$app"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 143 ] || { cat "$work/app.log"; fail "zodizede ended with status $status after SIGTERM (expected 143)"; }
echo "zodizede came up offscreen and ended on SIGTERM"
