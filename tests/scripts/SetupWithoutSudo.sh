#!/usr/bin/env bash
# scripts/setup run by a user other than root on a machine without sudo, with packages missing:
# it says how to run it as root and fails, instead of ending on "sudo: command not found".
set -euo pipefail
setup="$1"
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
# A PATH of our own: nothing is installed, the user is not root, and there is no sudo.
printf '#!/bin/sh\nexit 1\n' >"$stubs/dpkg-query"
printf '#!/bin/sh\necho 1000\n' >"$stubs/id"
printf '#!/bin/sh\nexit 0\n' >"$stubs/locale"
for stub in apt-get localedef; do
  printf '#!/bin/sh\necho "%s ran" >>"%s/ran"\nexit 0\n' "$stub" "$stubs" >"$stubs/$stub"
done
chmod +x "$stubs"/*
for tool in grep sed dirname basename; do ln -s "$(command -v "$tool")" "$stubs/$tool"; done

status=0
output=$(PATH="$stubs" /bin/bash "$setup" 2>&1) || status=$?
fail() { echo "FAILED: $*" >&2; echo "$output" >&2; exit 1; }
[ "$status" -ne 0 ] || fail "it succeeded"
[ ! -e "$stubs/ran" ] || fail "it ran $(cat "$stubs/ran")"
grep -q "needs root, and sudo is not installed" <<<"$output" || fail "no reason given"
grep -Fq "su -c '$(cd "$(dirname "$setup")" && pwd)/setup'" <<<"$output" || fail "no command given"
grep -q "command not found" <<<"$output" && fail "a command was missing"
echo "passed"
