#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and runs the installed programs from an empty
# folder, their data found through XDG_DATA_DIRS alone: the batch mode of both editions and
# the interactive form of tithi must write the reports of the build tree's programs.
#
# Usage: install.sh BUILD_DIR SOURCE_DIR. Exit 0 when every check passes, 1 otherwise.
set -u
build=$1 source=$2
. "$(dirname "$0")/prelude.sh"
checks_begin install
socket="tithi-install-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$tmp"' EXIT

install_build
for file in bin/tithi bin/tithi-ru share/tithi/TITHI.NAM share/tithi/TITHI.PUR share/tithi/observances.toml \
            share/tithi/ru/TITHI.NAM share/man/man1/tithi.1.gz share/man/man1/tithi-ru.1.gz \
            share/doc/tithi/LICENSE share/doc/tithi/README.md share/doc/tithi/copyright \
            share/doc/tithi/changelog.gz; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done
cmp -s "$root/share/tithi/TITHI.PUR" "$build/TITHI.PUR" || fail "TITHI.PUR is not the generated one"

# An empty working folder and an empty home: the data can come from XDG_DATA_DIRS alone.
mkdir -p "$tmp/work" "$tmp/home" "$tmp/reference"
installed_env=(env -u XDG_DATA_HOME HOME="$tmp/home" XDG_DATA_DIRS="$root/share")

# Runs the build tree's edition $1 (tithi, tithi-ru) with name file $2 and arguments $3...,
# into the reference folder.
reference() {
  local program=$1 names=$2
  shift 2
  (cd "$tmp/reference" && "$build/$program" --names "$names" --table "$build/TITHI.PUR" "$@" \
     </dev/null) || fail "$program $* in the build tree"
}

cases=(
  "tithi EN1997 --date 01.03.1997 --tz -5.5 --months 2"
  "tithi EN2023 --date 01.08.2023 --tz -5.5 --months 1"
  "tithi-ru RU1997 --date 01.03.1997 --tz -5.5 --months 2"
)
for c in "${cases[@]}"; do
  read -r program output arguments <<<"$c"
  names="$source/share/TITHI.NAM"
  [ "$program" = tithi-ru ] && names="$source/share/ru/TITHI.NAM"
  # shellcheck disable=SC2086
  reference "$program" "$names" $arguments --output "$output"
  # shellcheck disable=SC2086
  if ! err=$(cd "$tmp/work" && "${installed_env[@]}" "$root/bin/$program" $arguments \
               --output "$output" 2>&1 </dev/null); then
    fail "installed $program $arguments: $err"
  elif [ -n "$err" ]; then
    fail "installed $program $arguments said: $err"
  fi
  [ -s "$tmp/reference/$output.TXT" ] || fail "no reference report $output.TXT"
  cmp -s "$tmp/work/$output.TXT" "$tmp/reference/$output.TXT" ||
    fail "installed $program: $output.TXT differs from the build tree's"
done
# The installed table in use: --list-observances of the installed program (found through
# XDG_DATA_DIRS) lists the rows of the source's table, each from the installed file.
table="$root/share/tithi/observances.toml"
if ! listed=$(cd "$tmp/work" && "${installed_env[@]}" "$root/bin/tithi" --list-observances 2>&1 </dev/null); then
  fail "installed tithi --list-observances: $listed"
fi
[ "$(printf '%s\n' "$listed" | head -n 1)" = "$(printf 'id\tname\tmonth\ttithi\tfast\tsource\tfile')" ] ||
  fail "--list-observances header: $(printf '%s\n' "$listed" | head -n 1)"
ids=$(printf '%s\n' "$listed" | tail -n +2 | cut -f1)
source_ids=$(sed -n 's/^id = "\(.*\)"$/\1/p' "$source/share/observances.toml")
[ -n "$ids" ] && [ "$ids" = "$source_ids" ] || fail "--list-observances lists other ids than the table"
[ -z "$(printf '%s\n' "$listed" | tail -n +2 | cut -f7 | grep -vxF "$table")" ] ||
  fail "--list-observances names another file than $table"
printf '%s\n' "$listed" | grep -q "^gaura-purnima	Gaura Purnima	Govinda	30	moonrise	" ||
  fail "--list-observances: no Gaura Purnima row"
listed_ru=$(cd "$tmp/work" && "${installed_env[@]}" "$root/bin/tithi-ru" --list-observances 2>&1 </dev/null)
printf '%s\n' "$listed_ru" | grep -q "^gaura-purnima	Гаура-пурнима	" || fail "tithi-ru --list-observances: no name_ru"

left=$(cd "$tmp/work" && ls -A)
[ "$left" = "$(printf 'EN1997.TXT\nEN2023.TXT\nRU1997.TXT')" ] ||
  fail "the working folder holds more than the reports: $left"

# The interactive form, in an 80 x 25 terminal: OK with the initial values writes T.TXT.
if command -v tmux >/dev/null; then
  reference tithi "$source/share/TITHI.NAM" --output T
  mkdir -p "$tmp/form"
  printf 'set -g status off\n' >"$tmp/tmux.conf"
  tmx() { tmux -L "$socket" -f "$tmp/tmux.conf" "$@"; }
  script="cd '$tmp/form' && ${installed_env[*]} '$root/bin/tithi'; echo \$? >'$tmp/form.status'; exec sleep 600"
  tmx new-session -d -x 80 -y 25 "TERM=screen bash -c \"$script\"" || fail "tmux new-session"
  # Waits up to 10 s until command $@ succeeds.
  wait_for() {
    for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
    return 1
  }
  wait_for sh -c "tmux -L '$socket' capture-pane -p 2>/dev/null | grep -q 'File name'" ||
    fail "the form did not appear: $(tmx capture-pane -p 2>&1)"
  tmx send-keys Down Down Down Down
  wait_for sh -c "tmux -L '$socket' capture-pane -p 2>/dev/null | grep -q 'Calculate'" ||
    fail "OK is not reached: $(tmx capture-pane -p 2>&1)"
  tmx send-keys Enter
  wait_for test -s "$tmp/form/T.TXT" || fail "the form wrote no T.TXT"
  wait_for sh -c "! tmux -L '$socket' capture-pane -p 2>/dev/null | grep -q Progress"
  tmx send-keys Escape
  wait_for test -s "$tmp/form.status" || fail "the form did not end on Esc"
  [ "$(cat "$tmp/form.status" 2>/dev/null)" = 0 ] || fail "the form ended with $(cat "$tmp/form.status")"
  cmp -s "$tmp/form/T.TXT" "$tmp/reference/T.TXT" ||
    fail "the installed form's T.TXT differs from the build tree's"
else
  echo "tmux is absent: the interactive form is not run"
fi

checks_end "install: the installed programs find their data and write the same reports"
