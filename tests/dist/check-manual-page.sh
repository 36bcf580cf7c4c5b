#!/usr/bin/env bash
# Fails when a manual page leaves out a command or an option that its program's --help
# names, so that the two never drift apart, when groff warns about the page, or when it
# speaks of a limit on the entries shown, which the programs do not have.
# Usage: check-manual-page.sh PROGRAM PAGE   (PAGE in roff, not gzipped)
set -euo pipefail
source "$(dirname "$0")/usage-names.sh"
program=$1
page=$2

usage=$("$program" --help)
warnings=$(mktemp)
trap 'rm -f "$warnings"' EXIT
# One wide line per paragraph, unhyphenated, so that no name is broken.
text=$(groff -man -Tascii -P-cbou -rLL=1000n -rHY=0 -ww "$page" 2>"$warnings")
if [ -s "$warnings" ]; then
  echo "groff warns about $page:" >&2
  cat "$warnings" >&2
  exit 1
fi

missing=0
for command in $(usage_commands <<<"$usage"); do
  if ! grep -Eq "^ +$command( |$)" <<<"$text"; then
    echo "$page: no entry for the command $command" >&2
    missing=$((missing + 1))
  fi
done
for option in $(usage_options <<<"$usage"); do
  if ! mentions "$option" <<<"$text"; then
    echo "$page: the option $option is not named" >&2
    missing=$((missing + 1))
  fi
done
[ "$missing" -eq 0 ] || { echo "$page leaves out $missing name(s) that $program --help gives" >&2; exit 1; }
# The window shows every entry and keyhaven-vault lists them all: no page may promise less.
if grep -Eiq "at most [0-9]+ entries" <<<"$text"; then
  echo "$page speaks of a limit on the entries shown; there is none" >&2
  exit 1
fi
