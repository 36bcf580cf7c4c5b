# Sourced by the checks of the installed files: the names that a program's usage text
# gives, one a line, read from standard input.

# The commands, which the usage lists as "  name OPERANDS  what it does".
usage_commands() {
  sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p'
}

# Every option named anywhere in the text, short and long, each once.
usage_options() {
  grep -Eo -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' | sed 's/^[^-]*//' | sort -u
}

# True when standard input holds NAME as a whole word, a dash counting as a letter.
mentions() {
  grep -Eq -- "(^|[^[:alnum:]-])$1([^[:alnum:]-]|$)"
}
