#!/usr/bin/env bash
# A desk on a host of its own finds the camp server that hall-setup prepared, pairs with it by its
# code and signs in over HTTPS. Two hosts in namespaces of their own (network, mount, host name,
# processes: nothing leaks to the machine and everything ends with it), each with a private system bus
# and an Avahi daemon, as two laptops of a hall. Their cable is a pair of virtual switches joined by a
# wire filter, which the desk makes slow and lossy or cuts for a while through its management socket.
#   [HALL_DROP_SECONDS=3] hall_desk.sh SERVER_BINARY DESK_PROGRAM   (how long the cable stays cut)
# Exits 77 (skipped) without root, namespaces or the programs.
set -euo pipefail
server=$1
bus_config=$(dirname "$0")/../../../scripts/test-system-bus.conf
desk=$2
export HALL_DROP_SECONDS=${HALL_DROP_SECONDS:-3}

if [ "${3:-}" != inside ]; then
    skip() { echo "skipped: $*"; exit 77; }
    for program in unshare ip dbus-daemon avahi-daemon vde_switch vde_plug2tap wirefilter; do
        command -v "$program" >/dev/null || skip "no $program"
    done
    [ "$(id -u)" = 0 ] || skip "making namespaces needs root"
    unshare --net --mount --uts --pid --fork true 2>/dev/null || skip "cannot make namespaces here"
    exec unshare --net --mount --uts --pid --fork --mount-proc "$0" "$server" "$desk" inside
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "hall_desk: $*" >&2; cat "$work"/*.log >&2 2>/dev/null; exit 1; }
# Waits up to 10 s for a command to succeed.
await() { for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done; return 1; }

# A host's bus and Avahi daemon, on a /run of its own, announcing and browsing on `interface`.
start_host_services() {
    local name=$1 interface=$2
    mount -t tmpfs tmpfs /run
    mkdir -p /run/dbus /run/avahi-daemon /run/netns
    printf '[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=%s\n[wide-area]\nenable-wide-area=no\n[publish]\npublish-workstation=no\n' \
        "$interface" >"$work/avahi-$name.conf"
    dbus-daemon --config-file="$bus_config" --nofork --nopidfile 2>"$work/bus-$name.log" &
    await test -S /run/dbus/system_bus_socket || fail "the bus of $name did not start"
    avahi-daemon --file="$work/avahi-$name.conf" --no-drop-root --no-chroot --no-rlimits --no-proc-title \
        >"$work/avahi-$name.log" 2>&1 &
}

if [ "${4:-}" = desk-host ]; then
    # The desk's laptop: its own /run, bus and daemon, then the desk itself.
    hostname hall-desk
    start_host_services desk desk0
    export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software XDG_RUNTIME_DIR="$work/runtime"
    exec "$desk"
fi

# The server's laptop.
hostname hall-server
ip link set lo up
[ -c /dev/net/tun ] || { echo "skipped: no virtual network taps here"; exit 77; }
for side in hall desk; do vde_switch --daemon --sock "$work/$side.switch"; done
await test -S "$work/hall.switch/ctl" -a -S "$work/desk.switch/ctl" || fail "the cable's switches did not start"
wirefilter --daemon --vde "$work/hall.switch:$work/desk.switch" --mgmt "$work/cable"
export HALL_CABLE=$work/cable
vde_plug2tap --daemon --sock "$work/hall.switch" hall0
await ip link show hall0 || fail "the server's end of the cable did not come up"
ip addr add 10.77.0.1/24 dev hall0
ip link set hall0 up
start_host_services server hall0
ip netns add desk
ip netns exec desk vde_plug2tap --daemon --sock "$work/desk.switch" desk0
await ip -n desk link show desk0 && await test -S "$HALL_CABLE" || fail "the desk's end of the cable did not come up"
ip -n desk link set lo up
ip -n desk addr add 10.77.0.2/24 dev desk0
ip -n desk link set desk0 up

export CURAVEL_DEMO_PASSWORD=hall-desk-password
"$server" demo --data "$work/data" >"$work/demo.json"
"$server" hall-setup --data "$work/data" >/dev/null
(set -a && . "$work/data/hall/hall.conf" && exec "$server" serve --data "$work/data") >"$work/serve.log" 2>&1 &
await grep -q 'announced on the hall network' "$work/serve.log" || fail "the server was not announced"
code=$(sed -n "s/^the certificate's code: //p" "$work/serve.log")
read -r contact user < <(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(d["regContact"], d["loginUserName"])' "$work/demo.json")

HALL_SERVER_CODE=$code CURAVEL_DEMO_CONTACT=$contact CURAVEL_DEMO_USER=$user \
    ip netns exec desk unshare --mount --uts "$0" "$server" "$desk" inside desk-host >"$work/desk.log" 2>&1 ||
    fail "the desk failed"
grep -E '^(PASS|Totals)' "$work/desk.log"
