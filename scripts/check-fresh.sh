#!/usr/bin/env bash
# Tries the README's two commands as a new user meets them: on a brand-new Debian 12 root
# (debootstrap, with only git and sudo added), as an ordinary user with sudo, on a clone of
# this checkout's current commit. Stages, each reported as it ends:
#   1. the Debian 12 root: made once and kept in the cache folder, then copied afresh each run;
#   2. the clone of this checkout's commit in the new user's home;
#   3. `bash scripts/run.sh` up to the program's start: its window on an X server of the
#      host's (the root gets no X server of its own before the test command's set-up);
#   4. `bash scripts/test.sh` (long: 20 to 40 minutes), with any arguments given here.
#
#   scripts/check-fresh.sh [TEST-ARGS...]     as root (or through sudo)
#   TIKKO_FRESH_CACHE  the cache folder (default /var/cache/tikko-fresh); each run's root and
#                      logs stay in it (run/) until the next run
#   TIKKO_FRESH_SKIP_TESTS=1  stop after the run command
# It is not part of the test command. Uncommitted changes are not tried: commit first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=TIKKO_FRESH_CACHE,TIKKO_FRESH_SKIP_TESTS "$0" "$@"
fi

cache=${TIKKO_FRESH_CACHE:-/var/cache/tikko-fresh}
base="$cache/bookworm"
run="$cache/run"
root="$run/root"
user=parent
started_at=$(date +%s)

stage() { printf '== %s (%s s)\n' "$*" "$(($(date +%s) - started_at))"; }
fail() { printf 'check-fresh: FAILED: %s\n' "$*" >&2; exit 1; }

commit=$(git -C "$here" rev-parse HEAD)
[ -z "$(git -C "$here" status --porcelain --untracked-files=no)" ] ||
  echo "check-fresh: the checkout has uncommitted changes; trying the commit $commit without them"

"$here/scripts/install-packages.sh" debootstrap xvfb xdotool

# The mirror this machine's apt uses (a fresh machine gets the same), else Debian's own.
mirror=$(grep -hoE '^(URIs:|deb) +[a-z]+://[^ ]+/debian/?( |$)' /etc/apt/sources.list \
           /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
         grep -oE '[a-z]+://[^ ]+' | head -n 1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
mirror=${mirror%/}

# --- cleaning up: the root's mounts, and whatever still runs in it ------------------------
mounts=()
xvfb_pid=""
cleanup() {
  set +e
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ -d "$root" ]; then
    local pids=() p
    for p in /proc/[0-9]*; do
      [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && pids+=("${p#/proc/}")
    done
    ((${#pids[@]})) && kill -KILL "${pids[@]}" 2>/dev/null && sleep 1
  fi
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[$i]}" 2>/dev/null || umount -l "${mounts[$i]}"
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# bind SOURCE TARGET-IN-ROOT
bind() {
  mkdir -p "$root$2"
  mount --bind "$1" "$root$2"
  mounts+=("$root$2")
}

# --- 1. the Debian 12 root -----------------------------------------------------------------
if [ ! -d "$base" ]; then
  stage "making the Debian 12 root in $base (once; from $mirror)"
  rm -rf --one-file-system "$base.new"
  mkdir -p "$cache"
  debootstrap --variant=minbase --include=git,sudo bookworm "$base.new" "$mirror" \
    >"$cache/debootstrap.log" 2>&1 || { tail -n 30 "$cache/debootstrap.log"; fail "debootstrap"; }
  {
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    echo "deb ${mirror%/debian}/debian-security bookworm-security main"
  } >"$base.new/etc/apt/sources.list"
  chroot "$base.new" useradd --create-home --shell /bin/bash "$user"
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$base.new/etc/sudoers.d/$user"
  chmod 440 "$base.new/etc/sudoers.d/$user"
  echo tikko-fresh >"$base.new/etc/hostname"
  mv "$base.new" "$base"
fi

stage "a fresh copy of the Debian 12 root in $root"
if [ -d "$run" ]; then
  findmnt -rn -o TARGET | grep -q "^$root" && fail "something is still mounted under $root"
  rm -rf --one-file-system "$run"
fi
mkdir -p "$run"
cp -a "$base" "$root"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
cp /etc/hosts "$root/etc/hosts"

mkdir -p "$root/proc" "$root/sys"
mount -t proc proc "$root/proc" && mounts+=("$root/proc")
mount -t sysfs sysfs "$root/sys" && mounts+=("$root/sys")
bind /dev /dev
bind /dev/pts /dev/pts
bind /dev/shm /dev/shm
# The root shares the host's network, and so the abstract sockets of X displays: it shares
# /tmp too, so that a display is chosen knowing every display of the machine.
bind /tmp /tmp

# as_user COMMAND: runs a shell command as the new user in their home, in a login-like
# environment (no variables of this shell leak in).
as_user() {
  chroot "$root" /usr/bin/env -i HOME="/home/$user" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 TERM=dumb "${extra_env[@]}" \
    /usr/bin/setpriv --reuid="$user" --regid="$user" --init-groups \
    /bin/bash -c "cd ~ && $1"
}
extra_env=()

# --- 2. the clone ---------------------------------------------------------------------------
stage "cloning commit $commit"
git clone -q --no-checkout "$here" "$root/home/$user/tikko"
git -C "$root/home/$user/tikko" checkout -q --detach "$commit"
chroot "$root" chown -R "$user:$user" "/home/$user/tikko"

# --- 3. the run command, up to the program's window ----------------------------------------
stage "bash scripts/run.sh (until the program's window shows)"
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >"$run/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
display=":$(cat "$display_file")"
rm -f "$display_file"
[ "$display" != ":" ] || fail "no X server for the run command"
extra_env=(DISPLAY="$display" XDG_RUNTIME_DIR="/home/$user/.runtime")
as_user 'mkdir -m 700 -p .runtime && exec bash tikko/scripts/run.sh' >"$run/run.log" 2>&1 &
run_pid=$!
window=""
while kill -0 "$run_pid" 2>/dev/null; do
  # Any window shown on that display is the program's.
  window=$(DISPLAY="$display" xdotool search --onlyvisible --name . 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && window="$window \"$(DISPLAY="$display" xdotool getwindowname "$window" 2>/dev/null)\""
  [ -n "$window" ] && break
  sleep 1
done
if [ -z "$window" ]; then
  status=0
  wait "$run_pid" || status=$?
  tail -n 40 "$run/run.log"
  fail "the run command ended with status $status before the program showed a window"
fi
echo "the program shows its window $window"
sleep 2
kill -0 "$run_pid" 2>/dev/null || fail "the program ended after showing its window"
for p in /proc/[0-9]*; do
  [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -TERM "${p#/proc/}" 2>/dev/null
done
wait "$run_pid" || true
kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
stage "the run command: passed (log: $run/run.log)"

[ "${TIKKO_FRESH_SKIP_TESTS:-}" = 1 ] && exit 0

# --- 4. the test command -------------------------------------------------------------------
stage "bash scripts/test.sh $* (log: $run/test.log)"
extra_env=()
args=""
for a in "$@"; do args="$args $(printf '%q' "$a")"; done
if as_user "cd tikko && bash scripts/test.sh$args" >"$run/test.log" 2>&1; then
  grep -E '^== |tests passed|fuzz .*: ' "$run/test.log" || true
  stage "the test command: passed"
else
  status=$?
  tail -n 80 "$run/test.log"
  fail "the test command ended with status $status (log: $run/test.log)"
fi
