#!/usr/bin/env bash
# Sources kelvarin-cli's bash completion script and checks what it offers for command lines, as
# bash would split them (an "=" is a word of its own).
# check_completion.sh SCRIPT
set -u
source "$1"
status=0

# expect "WORD..." "OFFERED...": the words of the command line, the last one being completed,
# and the words offered, in any order.
expect() {
  local -a COMP_WORDS COMPREPLY=()
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  local COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$1 COMP_POINT=${#1}
  _kelvarin_cli kelvarin-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  local got want
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
  want=$(printf '%s\n' $2 | sort | xargs)
  if [[ $got != "$want" ]]; then
    echo "'$1': offered '$got', expected '$want'" >&2
    status=1
  fi
}

[[ $(complete -p kelvarin-cli) == "complete -F _kelvarin_cli kelvarin-cli" ]] ||
  { echo "the script does not complete kelvarin-cli" >&2; status=1; }
formats="binary64 binary32 hfp-long hfp-short binary16 bfloat16 binary128 x87-extended x87-extended-16 hfp-extended vax-f vax-d vax-g vax-h fp8-e4m3 fp8-e5m2"
expect "kelvarin-cli " "recode segy"
expect "kelvarin-cli s" "segy"
expect "kelvarin-cli segy " "info recode"
expect "kelvarin-cli segy recode --" \
  "--to --from-format --endian --rounding --saturate --summary --json --no-progress --help --version"
expect "kelvarin-cli segy recode --to " "ibm ieee"
expect "kelvarin-cli segy info --endian =" "big little"
expect "kelvarin-cli segy info --endian = b" "big"
expect "kelvarin-cli --" "--input --bits --order --decimal --json --strict --explain --help --version"
expect "kelvarin-cli -" "-h --input --bits --order --decimal --json --strict --explain --help --version"
expect "kelvarin-cli --input " "decimal intel non-intel"
expect "kelvarin-cli --input = n" "non-intel"
expect "kelvarin-cli --json --order =" "register memory"
expect "kelvarin-cli --decimal " "%lf shortest"
expect "kelvarin-cli --decimal = s" "shortest"
expect "kelvarin-cli --bits 32 --json " ""
expect "kelvarin-cli --json recode" ""
expect "kelvarin-cli recode --" \
  "--from --to --from-endian --to-endian --rounding --skip --count --record --saturate --summary --json --no-progress --help --version"
expect "kelvarin-cli recode --rec" "--record"
expect "kelvarin-cli recode --from " "$formats"
expect "kelvarin-cli recode --from hfp" "hfp-long hfp-short hfp-extended"
expect "kelvarin-cli recode --to =" "$formats"
expect "kelvarin-cli recode --from binary64 --to-e" "--to-endian"
expect "kelvarin-cli recode --to-endian = l" "little"
expect "kelvarin-cli recode --rounding " "truncate nearest"
# recode's operands are files.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/trace.ibm" "$folder/trace.f32" "$folder/other"
cd "$folder"
expect "kelvarin-cli recode --from hfp-short --to binary32 trace" "trace.ibm trace.f32"
expect "kelvarin-cli recode --summary trace.ibm " "trace.ibm trace.f32 other"
expect "kelvarin-cli segy info t" "trace.ibm trace.f32"
expect "kelvarin-cli --json t" ""
exit $status
