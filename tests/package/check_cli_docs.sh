#!/usr/bin/env bash
# Checks the manual page and the bash completion of vellumtide-cli against
# the program's own --help: every command and every option it lists must be
# documented, and the completion must offer exactly those.
#   check_cli_docs.sh CLI MANPAGE COMPLETION
set -uo pipefail
cli=$1 manpage=$2 completion=$3
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# Prints the lines of a --help text below the heading $1, up to the next one.
section() { awk -v h="$1:" '$0 == h {on = 1; next} /^[A-Z][a-z]*:$/ {on = 0} on'; }
# Prints the long options (--name) of a help section, one a line, sorted.
long_options() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }

commands=$("$cli" --help | section Subcommands | awk 'NF {print $1}' | sort)
[[ -n $commands ]] || { echo "FAIL: no commands in '$cli --help'" >&2; exit 1; }

bash_completion=/usr/share/bash-completion/bash_completion
[[ -r $bash_completion ]] || { echo "FAIL: $bash_completion missing (package bash-completion)" >&2; exit 1; }

# Prints what the completion offers for the command line $1 (the word being
# completed is the last one, empty after a trailing space), one a line, sorted.
completions() {
  bash --norc --noprofile -c '
    source "$1" && source "$2" || exit 1
    line=$3
    read -ra COMP_WORDS <<< "$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_LINE=$line COMP_POINT=${#line} COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _vellumtide_cli vellumtide-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$bash_completion" "$completion" "$1" | sort -u | sed '/^$/d'
}

expect_completion() {  # LINE EXPECTED
  local got
  got=$(completions "$1")
  [[ $got == "$2" ]] || fail "completion of '$1' offers [$(echo $got)], the program has [$(echo $2)]"
}

top_options=$("$cli" --help | section Options | long_options)
expect_completion "vellumtide-cli " "$(printf '%s\n' $commands $top_options -h | sort -u)"
for option in $top_options; do
  [[ $option == --help ]] && continue
  grep -A1 -x '\.TP' "$manpage" | grep -qE -- "^\.BI? .*\\\\-\\\\-${option#--}( |\$)" ||
    fail "$manpage does not describe $option"
done

for command in $commands; do
  grep -qE "^\.BI? \"?$command " "$manpage" || fail "$manpage does not describe the command '$command'"
  options=$("$cli" "$command" --help | section Options | long_options)
  for option in $options; do
    [[ $option == --help ]] && continue
    # Described: named at the head of a tagged paragraph (.TP).
    grep -A1 -x '\.TP' "$manpage" | grep -qE -- "^\.BI? .*\\\\-\\\\-${option#--}( |\$)" ||
      fail "$manpage does not describe $command $option"
  done
  expect_completion "vellumtide-cli $command -" "$(printf '%s\n' $options -h | sort -u)"
done
exit $status
