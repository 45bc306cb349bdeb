#!/bin/sh
# Runs one test program with folders of its own: settings, data, runtime, APPDATA and
# ALLUSERSPROFILE all live in a fresh temporary folder that is removed afterwards. Tests thus
# never touch a real settings file and can run in parallel. The locale is pinned so that numbers
# and dates are predictable; tests that need another locale set it themselves.
root=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-test.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT INT TERM
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/runtime" \
         "$root/appdata" "$root/allusers" "$root/tmp"
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
       XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" \
       APPDATA="$root/appdata" ALLUSERSPROFILE="$root/allusers" TMPDIR="$root/tmp"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0}"
"$@"
status=$?
exit $status
