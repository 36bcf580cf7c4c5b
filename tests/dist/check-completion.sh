#!/usr/bin/env bash
# Runs the bash and fish completions of keyhaven-vault and compares what they offer with
# what keyhaven-vault's usage gives: the commands after the program's name, and each
# command's options after a dash. zsh's completion needs a terminal to run, so its file
# is checked for syntax and for naming every command and option.
# Usage: check-completion.sh KEYHAVEN_VAULT COMPLETIONS_DIR
set -euo pipefail
source "$(dirname "$0")/usage-names.sh"
program=$1
completions=$2
for shell in bash fish zsh; do
  command -v "$shell" >/dev/null || { echo "$shell not found (scripts/install-deps.sh --tests installs it)" >&2; exit 1; }
done

failures=0
# expect WHAT EXPECTED ACTUAL: both lists of words, compared in any order.
expect() {
  local expected actual
  expected=$(tr ' ' '\n' <<<"$2" | sed '/^$/d' | sort)
  actual=$(tr ' ' '\n' <<<"$3" | sed '/^$/d' | sort)
  if [ "$expected" != "$actual" ]; then
    echo "$1: offers [$(echo $actual)], the usage gives [$(echo $expected)]" >&2
    failures=$((failures + 1))
  fi
}

# bash: the completion function as bash calls it for the words before the cursor.
bash_offers() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _keyhaven_vault; echo "${COMPREPLY[*]}"' \
    - "$completions/keyhaven-vault.bash" keyhaven-vault "$@"
}
# fish: its own completer for a command line, one candidate a line with its description.
fish_offers() {
  fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$completions/keyhaven-vault.fish" "$1" | cut -f1
}

usage=$("$program" --help)
commands=$(usage_commands <<<"$usage")
expect "bash, keyhaven-vault <Tab>" "$commands --help --version" "$(bash_offers '')"
expect "bash, keyhaven-vault help <Tab>" "$commands" "$(bash_offers help '')"
expect "fish, keyhaven-vault <Tab>" "$commands" "$(fish_offers 'keyhaven-vault ')"
all_options=""
for command in $commands; do
  [ "$command" = help ] && continue
  # The command's own usage lists its options, -h and --help among them.
  options=$("$program" help "$command" | usage_options | grep -v '^-h$')
  expect "bash, keyhaven-vault $command -<Tab>" "$options" "$(bash_offers "$command" VAULT -)"
  expect "fish, keyhaven-vault $command --<Tab>" "$options" "$(fish_offers "keyhaven-vault $command VAULT --")"
  all_options+=" $options"
done

zsh -n "$completions/_keyhaven-vault" || failures=$((failures + 1))
for name in $commands $all_options; do
  mentions "$name" <"$completions/_keyhaven-vault" || {
    echo "zsh: $name is not named" >&2
    failures=$((failures + 1))
  }
done
[ "$failures" -eq 0 ]
