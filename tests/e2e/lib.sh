# Shared by the end-to-end scripts: a scratch folder, headless SDL, and the
# pass/fail tally. Source it after setting bin and root.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The first-start language follows the locale: the same screens on every machine.
unset LC_ALL LC_MESSAGES
export LANG=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
passed=0
# check NAME STATUS: counts STATUS 0 as passed, anything else as a failure.
# Take the status into a variable first when NAME runs a command of its own.
check() {
  if [ "$2" -eq 0 ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: $1"
    failed=$((failed + 1))
  fi
}
# finish: the closing line, and the script's exit status.
finish() {
  echo "$passed passed, $failed failed"
  [ $failed -eq 0 ]
}
