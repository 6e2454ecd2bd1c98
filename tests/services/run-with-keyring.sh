#!/bin/sh
# Runs a test against an unlocked gnome-keyring (a login keyring needs a password) on a private session bus, with a
# throw-away home folder, so that it never touches the user's own keychain.
set -e
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- sh -c 'printf "test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$0"' "$1"
