#!/usr/bin/env bash
# Makes the .deb and the .tar.gz from the built tree with cpack, in a temporary folder,
# and inspects them without installing anything: the files each holds, the computed
# dependencies, lintian, no RUNPATH in the programs, the programs starting from the
# unpacked package, and the AppStream metadata with its desktop entry and icon as installed.
# Usage: check-package.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1
id=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "$*" >&2
  failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -G "DEB;TGZ" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
deb=$(echo "$work/keyhaven_${version}"_*.deb)
tgz=$(echo "$work/keyhaven-$version"-*.tar.gz)

# Every file and link, and nothing else: no test program, no build leftovers.
files="bin/keyhaven
bin/keyhaven-vault
lib/keyhaven/keyhaven
lib/keyhaven/keyhaven-vault
lib/keyhaven/keyhaven-installed
lib/keyhaven/languages.json
share/applications/$id.desktop
share/icons/hicolor/scalable/apps/$id.svg
share/metainfo/$id.metainfo.xml
share/man/man1/keyhaven.1.gz
share/man/man1/keyhaven-vault.1.gz
share/doc/keyhaven/copyright
share/doc/keyhaven/changelog.gz
share/bash-completion/completions/keyhaven-vault
share/zsh/vendor-completions/_keyhaven-vault
share/fish/vendor_completions.d/keyhaven-vault.fish"
expected=$(sort <<<"$files")
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort)
[ "$listed" = "$expected" ] || fail "the .deb holds other files:" "$(diff <(echo "$expected") <(echo "$listed"))"
listed=$(tar -tzf "$tgz" | grep -v '/$' | sed 's|^[^/]*/||' | sort)
[ "$listed" = "$expected" ] || fail "the .tar.gz holds other files:" "$(diff <(echo "$expected") <(echo "$listed"))"

# Computed by dpkg-shlibdeps, with the versions the binaries need.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libssl3; do
  grep -Eq "(^|, )$library \(>= [^)]+\)" <<<"$depends" || fail "Depends names no $library with its version"
done
# The icon is drawn at build time: the programs need no SVG renderer.
! grep -q libqt6svg6 <<<"$depends" || fail "Depends names libqt6svg6, which the programs do not use"

# Without bash-completion the installed completion of keyhaven-vault stays inactive.
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -Eq "(^|, )bash-completion(,|$)" <<<"$recommends" || fail "Recommends names no bash-completion: $recommends"

# Its infos are shown, and pass.
lint=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || fail "lintian finds errors or warnings"
grep -v 'running with root privileges' <<<"$lint" || true

dpkg-deb -x "$deb" "$work/root"
for program in keyhaven keyhaven-vault; do
  binary=$work/root/usr/lib/keyhaven/$program
  readelf -d "$binary" | grep -E 'R(UN)?PATH' && fail "$program carries a search path for libraries"
  # Through its link in bin, as a user starts it; no display is needed for this.
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/$program" --version) ||
    fail "$program --version fails from the package"
  [ "$answer" = "$program $version" ] || fail "$program --version says \"$answer\""
done
report=$(appstreamcli validate-tree --no-net "$work/root" 2>&1) || fail "appstreamcli validate-tree fails"
grep -E '^[EWI]:' <<<"$report" >&2 && fail "appstreamcli has remarks on the installed tree"
[ "$failures" -eq 0 ]
