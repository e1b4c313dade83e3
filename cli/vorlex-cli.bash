# Bash completion of vorlex-cli: commands, options, option values, archives
# (*.vx2) for the archive operand, the archive's members for extract, files
# and directories for the other operands.
# Installed as share/bash-completion/completions/vorlex-cli; it needs
# nothing from the bash-completion package.

_vorlex_cli_options()
{
    case $1 in
        add) echo "--des --zuvore -r --force --help" ;;
        extract) echo "-C --flat --overwrite= --no-password-check --help" ;;
        wipe) echo "--delete-only --remove-empty-dirs --readonly= --help" ;;
        list | verify) echo "--help" ;;
    esac
}

_vorlex_cli_values()
{
    case $1 in
        --overwrite | --readonly) echo "ask all never" ;;
    esac
}

# Archives and directories (to go on into) that begin with the word.
_vorlex_cli_archives()
{
    local name
    local IFS=$'\n'
    for name in $(compgen -f -- "$1"); do
        if [[ -d $name ]]; then
            COMPREPLY+=("$name/")
        elif [[ ${name,,} == *.vx2 ]]; then
            COMPREPLY+=("$name")
        fi
    done
}

# Members of the archive (as list shows them behind the tab) that begin with the word, quoted for the shell.
_vorlex_cli_members()
{
    local archive=$1 word=$2 name
    word=${word#\'}
    word=${word#\"}
    [[ -f $archive ]] || return
    local IFS=$'\n'
    for name in $("${COMP_WORDS[0]}" list -- "$archive" 2>/dev/null | cut -f2-); do
        [[ $name == "$word"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
    done
}

_vorlex_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local IFS=$' \t\n'
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "add list extract verify wipe --help --version" -- "$cur"))
        return
    fi
    local command=${COMP_WORDS[1]}
    local options
    options=$(_vorlex_cli_options "$command")
    [[ -n $options ]] || return

    # The value of an option: "--overwrite=a", or split at "=" by COMP_WORDBREAKS, or "-C DIR".
    if [[ $cur == --*=* ]]; then
        COMPREPLY=($(compgen -P "${cur%%=*}=" -W "$(_vorlex_cli_values "${cur%%=*}")" -- "${cur#*=}"))
        return
    fi
    if [[ $cur == = ]]; then
        COMPREPLY=($(compgen -W "$(_vorlex_cli_values "$prev")" -- ""))
        return
    fi
    if [[ $prev == = ]] && ((COMP_CWORD > 2)); then
        COMPREPLY=($(compgen -W "$(_vorlex_cli_values "${COMP_WORDS[COMP_CWORD - 2]}")" -- "$cur"))
        return
    fi
    case $prev in
        --overwrite | --readonly)
            COMPREPLY=($(compgen -W "$(_vorlex_cli_values "$prev")" -- "$cur"))
            return
            ;;
        -C)
            local IFS=$'\n'
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
    esac

    # Operands before this word; options and their values are not counted, and "--" ends the options.
    local operands=0 ended= i word archive=
    for ((i = 2; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $ended && $word == -- ]]; then
            ended=1
        elif [[ -z $ended && ( $word == -C || $word == --overwrite || $word == --readonly ) ]]; then
            # Its value follows, either as the next word or behind a separate "=".
            [[ ${COMP_WORDS[i + 1]} == = ]] && ((i++))
            ((i++))
        elif [[ -z $ended && $word == -* ]]; then
            :
        else
            ((operands++ == 0)) && archive=$word
        fi
    done

    if [[ -z $ended && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return
    fi
    if [[ $command != wipe ]] && ((operands == 0)); then
        _vorlex_cli_archives "$cur"
        # A directory alone is gone into, not ended with a blank.
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == */ ]] && compopt -o nospace 2>/dev/null
        return
    fi
    case $command in
        extract)
            _vorlex_cli_members "$archive" "$cur"
            ;;
        add | wipe)
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -- "$cur"))
            compopt -o filenames 2>/dev/null
            ;;
    esac
}

complete -F _vorlex_cli vorlex-cli
