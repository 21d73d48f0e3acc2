#!/usr/bin/env bash
# The server announces itself to the hall by DNS-SD (_curavel._tcp) through Avahi, and serves whether
# or not a daemon runs. In namespaces of its own (network, mount, host name, processes: nothing
# leaks to the machine and everything ends with it), with a virtual hall link, a private system
# bus and an Avahi daemon: `serve` with the settings hall-setup wrote starts on the bus before the
# daemon, then avahi-browse must find it with its port and TXT record.
#   hall_announcement.sh SERVER_BINARY
# Exits 77 (skipped) without root, namespaces or the programs.
set -euo pipefail
server=$1
bus_config=$(dirname "$0")/../../scripts/test-system-bus.conf

if [ "${2:-}" != inside ]; then
    skip() { echo "skipped: $*"; exit 77; }
    for program in unshare ip dbus-daemon avahi-daemon avahi-browse; do
        command -v "$program" >/dev/null || skip "no $program"
    done
    [ "$(id -u)" = 0 ] || skip "making namespaces needs root"
    unshare --net --mount --uts --pid --fork true 2>/dev/null || skip "cannot make namespaces here"
    exec unshare --net --mount --uts --pid --fork --mount-proc "$0" "$server" inside
fi

fail() { echo "hall_announcement: $*" >&2; [ -f "$work/serve.log" ] && cat "$work/serve.log" >&2; exit 1; }
# Waits up to 10 s for a command to succeed.
await() { for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done; return 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hostname hall-test
ip link set lo up
# The hall: one end of a virtual cable (the desks' end stays unused).
ip link add hall0 type veth peer name desk0 2>/dev/null || { echo "skipped: no virtual network links here"; exit 77; }
ip link set desk0 up
ip link set hall0 up
ip addr add 10.77.0.1/24 dev hall0
# A /run of its own: the bus and the daemon keep their sockets and pid files there.
mount -t tmpfs tmpfs /run
mkdir -p /run/dbus /run/avahi-daemon

cat >"$work/avahi.conf" <<'CONF'
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=hall0
[wide-area]
enable-wide-area=no
[publish]
publish-workstation=no
CONF
dbus-daemon --config-file="$bus_config" --nofork --nopidfile 2>"$work/bus.log" &
await test -S /run/dbus/system_bus_socket || fail "the bus did not start"
"$server" hall-setup --data "$work/data" >/dev/null
(set -a && . "$work/data/hall/hall.conf" && exec "$server" serve --data "$work/data") >"$work/serve.log" 2>&1 &
serving=$!
await grep -q 'not announced on the hall network: no Avahi daemon runs' "$work/serve.log" ||
    fail "no word of the missing daemon"
avahi-daemon --file="$work/avahi.conf" --no-drop-root --no-chroot --no-rlimits --no-proc-title >"$work/avahi.log" 2>&1 &

await grep -q 'announced on the hall network as "Curavel on hall-test"' "$work/serve.log" ||
    { cat "$work/avahi.log" >&2; fail "not announced once the daemon ran"; }
found=$(avahi-browse --parsable --resolve --terminate _curavel._tcp 2>/dev/null | grep '^=' || true)
# =;interface;protocol;name;type;domain;host;address;port;"txt"...
IFS=';' read -r _ interface _ name type _ host address port text <<<"$(head -1 <<<"$found")"
# (avahi-browse writes a space in a name as \032)
[ "$name" = 'Curavel\032on\032hall-test' ] && [ "$type" = _curavel._tcp ] || fail "browsed: $found"
[ "$host" = hall-test.local ] && [ "$address" = 10.77.0.1 ] && [ "$port" = 8443 ] || fail "resolved: $found"
grep -q '"scheme=https"' <<<"$text" && grep -q '"txtvers=1"' <<<"$text" || fail "TXT record: $text"
kill -0 "$serving" || fail "serve ended"
echo "announced and found: $name at $host ($address) port $port on $interface"
