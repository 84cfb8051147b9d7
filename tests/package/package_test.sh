#!/usr/bin/env bash
# The Debian package made from this build: cpack builds it, it is unpacked into a temporary root,
# the three programs run from there, and lintian finds no error in it.
#   package_test.sh BUILD_DIR VERSION SAMPLE_DATA_FOLDER
set -euo pipefail
build=$1 version=$2 sample=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  fail "cpack"
fi
deb=$tmp/out/kelmora-4r32_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$tmp/out")"

# The dependencies are computed from the binaries, not written by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6widgets6 libqt6charts6 libcurl4 libarchive13 libsqlite3-0 libxlsxwriter; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

dpkg-deb -x "$deb" "$tmp/root"
usr=$tmp/root/usr
id=org.kelmora.Kelmora_4r32
for f in bin/Kelmora_4r32 bin/kelmora bin/kelmora-catalog \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
  share/man/man1/kelmora.1.gz share/man/man1/Kelmora_4r32.1.gz share/man/man1/kelmora-catalog.1.gz \
  share/kelmora_4r32/help/Orvane_RUS.html share/doc/kelmora-4r32/copyright share/doc/kelmora-4r32/changelog.gz; do
  [ -f "$usr/$f" ] || fail "the package lacks /usr/$f"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  file "$png" | grep -q "PNG image data, $size x $size" || fail "$(file "$png")"
done

# The programs run from the unpacked root, with a home of their own.
export HOME=$tmp/home
unset KELMORA_DATA_DIR XDG_DATA_HOME
[ "$("$usr/bin/kelmora" --version)" = "$version" ] || fail "kelmora --version: $("$usr/bin/kelmora" --version)"
[ "$("$usr/bin/Kelmora_4r32" --version)" = "Kelmora_4r32 $version" ] || fail "Kelmora_4r32 --version"
[ "$("$usr/bin/kelmora-catalog" --version)" = "kelmora-catalog $version" ] || fail "kelmora-catalog --version"
commands=$("$usr/bin/Kelmora_4r32" --commands)
# A data folder that never chose a language takes the default, English, from the installed translation.
[ "$(head -1 <<<"$commands")" = $'Command\tCaption\tKeys\tCategory\tMenu' ] || fail "--commands: $(head -1 <<<"$commands")"
[ "$(wc -l <<<"$commands")" -gt 100 ] || fail "--commands lists $(wc -l <<<"$commands") lines"

mkdir -p "$tmp/data"
cp "$sample"/Kelmora_4r32.* "$tmp/data/"
table=$("$usr/bin/kelmora" --data-dir "$tmp/data" stats table NUMS --window 100)
[ "$(wc -l <<<"$table")" -ge 9 ] || fail "stats table: $table"
# An installed program keeps its data where Linux keeps them, made on the first start.
status=$("$usr/bin/kelmora" status 2>"$tmp/status.err")
[ "$(tail -1 <<<"$status")" = "Папка данных: $HOME/.local/share/Kelmora_4r32" ] || fail "status: $status"
[ -d "$HOME/.local/share/Kelmora_4r32" ] || fail "the data folder was not made"
[ -z "$(ls "$usr/bin" | grep -v -x -e Kelmora_4r32 -e kelmora -e kelmora-catalog)" ] || fail "files beside the programs"

lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 ||
  { cat "$tmp/lintian.log"; fail "lintian"; }
cat "$tmp/lintian.log"
echo "package test passed: $(basename "$deb")"
