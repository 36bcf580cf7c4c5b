# bash completion for keyhaven-vault: its commands, each command's options, and file
# names for its operands. Plain bash: the bash-completion package is not needed.

_keyhaven_vault() {
    local current=${COMP_WORDS[COMP_CWORD]}
    local previous=${COMP_WORDS[COMP_CWORD - 1]}
    local commands="verify export import passwd list show generate add edit rm merge help"
    local generator="--length --no-upper --no-lower --no-digits --no-symbols --exclude"
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$current")
        return
    fi

    local options=""
    case ${COMP_WORDS[1]} in
    import) options="--replace" ;;
    generate) options=$generator ;;
    add) options="--generate $generator" ;;
    edit) options="--site --login --password --generate $generator" ;;
    merge) options="--passphrase-of" ;;
    help)
        ((COMP_CWORD == 2)) && mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$current")
        return
        ;;
    esac
    case $previous in
    --length | --exclude | --site | --login) return ;; # a value of the user's own
    esac
    local word
    for word in "${COMP_WORDS[@]:2:COMP_CWORD-2}"; do
        [[ $word == -- ]] && current=operand:$current # no options after --
    done
    if [[ $current == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options --help" -- "$current")
    elif [[ ${COMP_WORDS[1]} != generate ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "${current#operand:}")
    fi
}
complete -F _keyhaven_vault keyhaven-vault
