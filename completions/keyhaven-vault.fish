# fish completion for keyhaven-vault: its commands, each command's options, and file
# names for its operands.

set -l commands verify export import passwd list show generate add edit rm merge help
set -l no_command "not __fish_seen_subcommand_from $commands"

complete -c keyhaven-vault -f
complete -c keyhaven-vault -n $no_command -a verify -d 'check the vault and its entry document; print OK'
complete -c keyhaven-vault -n $no_command -a export -d 'print the stored entry document'
complete -c keyhaven-vault -n $no_command -a import -d 'store the entries of DOCUMENT in a new or empty VAULT'
complete -c keyhaven-vault -n $no_command -a passwd -d 'change the master passphrase'
complete -c keyhaven-vault -n $no_command -a list -d 'print Site and Login of every entry'
complete -c keyhaven-vault -n $no_command -a show -d 'print the password of an entry'
complete -c keyhaven-vault -n $no_command -a generate -d 'print a random password'
complete -c keyhaven-vault -n $no_command -a add -d 'add an entry'
complete -c keyhaven-vault -n $no_command -a edit -d 'change an entry'
complete -c keyhaven-vault -n $no_command -a rm -d 'remove an entry'
complete -c keyhaven-vault -n $no_command -a merge -d 'merge other vault files, or the conflict copies of VAULT, into VAULT'
complete -c keyhaven-vault -n $no_command -a help -d 'print the usage of a command'
complete -c keyhaven-vault -n $no_command -l version -d 'print the version'
complete -c keyhaven-vault -s h -l help -d 'print the usage'

complete -c keyhaven-vault -n "__fish_seen_subcommand_from verify export import passwd list show add edit rm merge" -F
complete -c keyhaven-vault -n "__fish_seen_subcommand_from help" -a "$commands"

complete -c keyhaven-vault -n "__fish_seen_subcommand_from import" -l replace -d "let the document's entries replace those the vault holds"
complete -c keyhaven-vault -n "__fish_seen_subcommand_from edit" -l site -x -d "the entry's new Site"
complete -c keyhaven-vault -n "__fish_seen_subcommand_from edit" -l login -x -d "the entry's new Login"
complete -c keyhaven-vault -n "__fish_seen_subcommand_from edit" -l password -d 'a new password, read as add reads it'
complete -c keyhaven-vault -n "__fish_seen_subcommand_from merge" -l passphrase-of -r -F -d "keep the master passphrase of FILE, VAULT or an OTHER"
complete -c keyhaven-vault -n "__fish_seen_subcommand_from add edit" -l generate -d 'a password made as generate makes it'

set -l generating "__fish_seen_subcommand_from generate add edit"
complete -c keyhaven-vault -n $generating -l length -x -d 'the length, 4 to 1024; 20 if not given'
complete -c keyhaven-vault -n $generating -l no-upper -d 'no capital letters A-Z'
complete -c keyhaven-vault -n $generating -l no-lower -d 'no small letters a-z'
complete -c keyhaven-vault -n $generating -l no-digits -d 'no digits 0-9'
complete -c keyhaven-vault -n $generating -l no-symbols -d 'no ASCII punctuation'
complete -c keyhaven-vault -n $generating -l exclude -x -d 'leave these characters out'
