#!/bin/sh
# Starts a WinMain program with arguments that plain joining would run together or lose:
# spaces, tabs, empty ones, quotes, backslashes before quotes and at the end.
#   command_line_e2e.sh PROGRAM
set -eu
tab=$(printf '\t')
"$1" "two words" "" 'say "hi"' 'C:\dir\file' 'C:\my dir\' 'back\"quote' "a${tab}b" 'trail\\' plain
