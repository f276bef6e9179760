# bash completion for vellumtide-cli                       -*- shell-script -*-
#
# To teach it a new command or option, add it to the tables below: every
# option the program lists in `vellumtide-cli COMMAND --help` must appear in
# `options` (the cli_docs test compares them).

_vellumtide_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    # The options of each command.
    local -A options=(
        [info]="--encoding --chapters --simplify --json"
        [split]="--size --lines --count --encoding --simplify --force --json"
        [convert]="--encoding --chapters --simplify --json"
        [inspect]="--json --text --plain"
        [book]="--out --size --encoding --chapters --simplify --dry-run --jobs --json"
    )
    # Options that take a value: "file" completes a file name, "folder" a
    # folder's, "number" and "text" offer nothing, anything else is the list
    # of choices.
    local -A values=(
        [--size]=number
        [--lines]=number
        [--count]=number
        [--plain]=file
        [--encoding]="auto gbk gb18030 utf-8 utf-16le utf-16be big5"
        [--chapters]="auto dollar none"
        [--simplify]="auto yes no"
        [--out]=folder
        [--jobs]=number
    )
    # The extension of the files each command reads.
    local -A inputs=(
        [info]=txt
        [split]=txt
        [convert]=txt
        [inspect]=kyd
        [book]=txt
    )

    local command="" i
    for ((i = 1; i < cword; i++)); do
        if [[ -v options[${words[i]}] ]]; then
            command=${words[i]}
            break
        fi
    done

    if [[ -v values[$prev] ]]; then
        case ${values[$prev]} in
            file) _filedir ;;
            folder) _filedir -d ;;
            number | text) ;;
            *) COMPREPLY=($(compgen -W "${values[$prev]}" -- "$cur")) ;;
        esac
        return
    fi
    $split && return

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "${!options[*]} -h --help --version" -- "$cur"))
        return
    fi

    if [[ $cur == -* ]]; then
        # Offer each option once.
        local offered=() option
        for option in ${options[$command]} -h --help; do
            for ((i = 1; i < cword; i++)); do
                [[ ${words[i]} == "$option" || ${words[i]} == "$option="* ]] && continue 2
            done
            offered+=("$option")
        done
        COMPREPLY=($(compgen -W "${offered[*]}" -- "$cur"))
        return
    fi

    _filedir "${inputs[$command]}"
} &&
    complete -F _vellumtide_cli vellumtide-cli

# ex: filetype=sh
