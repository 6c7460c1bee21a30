#!/usr/bin/env bash
# Builds the Debian package, unpacks it into an empty root and checks what a user gets: the
# control fields and lintian's verdict, the licence, the changelog and the compressed manual
# page, the desktop files where desktops look for them (and valid), every library
# of the program found, and the program started from its menu entry's command on an Xvfb server
# with a picture given the way a file manager's "Open with" gives it, its window found by its
# caption with xwininfo, then ended with SIGTERM.
# Usage: package_deb.sh CPACK CPACK_CONFIG VERSION APPSTREAM_ID
set -euo pipefail
cpack="$1"
config="$2"
version="$3"
appstream_id="$4"

work="$(mktemp -d)"
program_pid=
xvfb_pid=
cleanup() {
    [ -z "$program_pid" ] || kill -KILL "$program_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill -TERM "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

echo "== building the package"
"$cpack" -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    exit 1
}
deb="$(find "$work/out" -maxdepth 1 -name 'graphize-pro_*.deb')"
[ -n "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: no .deb made"; exit 1; }
echo "$deb"

echo "== control fields"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends
[ "$(dpkg-deb -f "$deb" Package)" = graphize-pro ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 'libgraphicsmagick++' libopencv-core \
    libopencv-imgproc libpoppler-qt6 libqt6svg6; do
    grep -qF "$lib" <<<"$depends" || fail "Depends lacks $lib"
done
# The scanner library is opened at run time: the program works without it.
grep -qF libsane <<<"$depends" && fail "Depends names SANE, which is only recommended"
grep -qF libsane1 <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Recommends lacks libsane1"
# The first line of the description is the synopsis; the body must not say it again.
description="$(dpkg-deb -f "$deb" Description)"
synopsis="$(head -n 1 <<<"$description")"
tail -n +2 <<<"$description" | grep -qiF "${synopsis# }" && fail "the description repeats its synopsis"
maintainer="$(dpkg-deb -f "$deb" Maintainer)"
echo "Maintainer: $maintainer"
grep -qiE '(@|\.)(example|test|invalid|localhost)(\.|>|$)|example\.(com|net|org)' <<<"$maintainer" &&
    fail "the maintainer's address is a placeholder"

echo "== lintian"
# Until the project has a contact address the maintainer is named without one, which Debian
# wants in the Maintainer field and in the changelog's sign-off: those two complaints are
# expected then, and only then.
suppressed=()
[[ "$maintainer" == *"<"*"@"*">"* ]] ||
    suppressed=(--suppress-tags "malformed-contact,syntax-error-in-debian-changelog")
lintian_status=0
lintian --fail-on error,warning "${suppressed[@]}" "$deb" >"$work/lintian.log" 2>&1 ||
    lintian_status=$?
grep -v 'running with root' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"

echo "== files"
root="$work/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
expected=(
    usr/bin/graphize-pro
    usr/share/applications/graphize-pro.desktop
    "usr/share/metainfo/$appstream_id.metainfo.xml"
    usr/share/icons/hicolor/scalable/apps/graphize-pro.svg
    usr/share/man/man1/graphize-pro.1.gz
    usr/share/doc/graphize-pro/manual.html
    usr/share/doc/graphize-pro/copyright
    usr/share/doc/graphize-pro/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/graphize-pro.png")
done
for file in "${expected[@]}"; do
    [ -s "$root/$file" ] || fail "missing $file"
done
[ -x "$root/usr/bin/graphize-pro" ] || fail "the program is not executable"

# Each bitmap icon has the size its folder names (width and height from the PNG header).
for png in "$share"/icons/hicolor/*x*/apps/graphize-pro.png; do
    folder="$(basename "$(dirname "$(dirname "$png")")")"
    read -r -a bytes <<<"$(od -An -tu1 -j16 -N8 "$png")"
    w=$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))
    h=$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))
    [ "${w}x${h}" = "$folder" ] || fail "$png is ${w}x${h}"
done

# Every picture the manual shows is installed beside it.
manual="$share/doc/graphize-pro/manual.html"
while read -r image; do
    [ -s "$share/doc/graphize-pro/$image" ] || fail "the manual's $image is not installed"
done < <(grep -o 'src="[^"]*"' "$manual" | sed 's/^src="//; s/"$//' | sort -u)

grep -q "<id>$appstream_id</id>" "$share/metainfo/$appstream_id.metainfo.xml" ||
    fail "the metainfo file is not named after its component id"
grep -q "<release version=\"$version\"" "$share/metainfo/$appstream_id.metainfo.xml" ||
    fail "the metainfo file has no release $version"
grep -q "^Icon=graphize-pro$" "$share/applications/graphize-pro.desktop" ||
    fail "the menu entry does not name the installed icon"
metainfo="$share/metainfo/$appstream_id.metainfo.xml"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metainfo file does not give the licence GPL-3.0-or-later"
grep -qiE 'https?://[^<]*example' "$metainfo" && fail "the metainfo file links a placeholder"

echo "== licence and changelog"
doc="$share/doc/graphize-pro"
copyright="$doc/copyright"
[ "$(head -n 1 "$copyright")" = \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file is not in the machine-readable format"
grep -q '^Files: \*$' "$copyright" || fail "the copyright file covers not every file"
grep -q '^License: GPL-3+$' "$copyright" || fail "the copyright file does not name GPL-3+"
grep -qF /usr/share/common-licenses/GPL-3 "$copyright" ||
    fail "the copyright file does not point at the licence text"
# Compressed as Debian wants: the best compression, no time stamp (bytes 4 to 7 of the header).
for gz in "$doc/changelog.gz" "$share/man/man1/graphize-pro.1.gz"; do
    gzip -t "$gz" || fail "$gz is not a gzip file"
    [ "$(od -An -tu4 -j4 -N4 "$gz" | tr -d ' ')" = 0 ] || fail "$gz holds a time stamp"
done
zcat "$doc/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>/dev/null)" = "$version" ] ||
    fail "the changelog's latest entry is not version $version"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Source 2>/dev/null)" = graphize-pro ] ||
    fail "the changelog is not graphize-pro's"

echo "== validation of the installed files"
desktop-file-validate "$share/applications/graphize-pro.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$appstream_id.metainfo.xml" ||
    fail "appstreamcli validate"
man --warnings -l "$share/man/man1/graphize-pro.1.gz" >/dev/null 2>"$work/man.log" || fail "man page"
[ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "man page warnings"; }

echo "== libraries"
if ldd "$root/usr/bin/graphize-pro" | grep 'not found'; then
    fail "libraries of the program are missing"
fi

echo "== started from the menu entry with a picture"
# A 96 x 64 black-and-white BMP: white, with two axes and a rising line, so no colour-reduction
# question stops the opening.
make_bmp() {
    local w=96 h=64 row x y line
    local size=$((54 + w * 3 * h))
    le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) \
        $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
    {
        printf '%b' "BM$(le32 $size)$(le32 0)$(le32 54)$(le32 40)$(le32 $w)$(le32 $h)"
        printf '%b' "\\x01\\x00\\x18\\x00$(le32 0)$(le32 $((w * 3 * h)))$(le32 2835)$(le32 2835)"
        printf '%b' "$(le32 0)$(le32 0)"
        for ((y = 0; y < h; y++)); do # rows bottom-up
            row=
            for ((x = 0; x < w; x++)); do
                line=$((x == 8 || y == 8 || (x > 8 && x - 8 == (y - 8) * 3 / 2)))
                if ((line)); then row+='\x00\x00\x00'; else row+='\xff\xff\xff'; fi
            done
            printf '%b' "$row"
        done
    } >"$1"
}
mkdir -p "$work/pictures" "$work/home" "$work/config" "$work/sane"
install -d -m 700 "$work/runtime"
: >"$work/sane/dll.conf"
picture="$work/pictures/Plot.bmp"
make_bmp "$picture"

exec_line="$(sed -n 's/^Exec=//p' "$share/applications/graphize-pro.desktop")"
read -r -a command <<<"$exec_line"
for i in "${!command[@]}"; do
    [ "${command[$i]}" != %f ] || command[$i]="$picture"
done
echo "command: ${command[*]}"

# The caption shows the name in lower case and the plot's size.
title="Graphize-Pro - plot.bmp (96x64)"
# A display of its own, away from the low numbers desktops and other test runners take (":0"
# was once reached by another server on a loaded machine). Xvfb refuses a display whose lock it
# cannot take; the server must also answer before the program starts.
xvfb_pid=
for _ in $(seq 1 20); do
    number=$((RANDOM % 800 + 200))
    [ ! -e "/tmp/.X$number-lock" ] || continue
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$number"
    for _ in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    xdpyinfo >/dev/null 2>&1 && break
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
done
[ -n "$xvfb_pid" ] || { cat "$work/xvfb.log"; echo "FAIL: no X server could be started"; exit 1; }

# SIGTERM ends the program normally, so an instrumented build checks for leaks at its end; the
# installed program is stripped, and the scanner library's known leaks cannot be recognised by
# name there. The test suite's own unstripped programs do the leak check.
env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_STATE_HOME="$work/state" LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0" \
    SANE_CONFIG_DIR="$work/sane" QT_QPA_PLATFORM=xcb PATH="$root/usr/bin:$PATH" \
    "${command[@]}" >"$work/program.log" 2>&1 &
program_pid=$!
window=
for _ in $(seq 1 300); do
    window="$(xwininfo -root -tree | grep -F "\"$title\"" | awk '{print $1}' | head -n 1 || true)"
    [ -z "$window" ] || break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
echo "windows seen:"
xwininfo -root -tree | grep -F '"Graphize' || true
if [ -n "$window" ]; then
    echo "window $window: $title"
    xprop -id "$window" WM_CLASS _NET_WM_ICON >"$work/xprop.txt" || true
    head -n 3 "$work/xprop.txt"
    grep -q '_NET_WM_ICON(CARDINAL)' "$work/xprop.txt" || fail "the window has no icon"
else
    echo "program output:"
    cat "$work/program.log"
    echo "X server output:"
    cat "$work/xvfb.log"
    fail "the installed program did not show the opened picture"
fi
kill -TERM "$program_pid" 2>/dev/null || fail "the program ended by itself"
for _ in $(seq 1 50); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end on SIGTERM"
kill -TERM "$xvfb_pid" 2>/dev/null || true
if grep -iE 'error|cannot|could not' "$work/program.log"; then
    fail "the program reported errors"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "package checks passed"
